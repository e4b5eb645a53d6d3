#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <bitset>
#include <optional>
#include <vector>

namespace pw
{

// A mask that cannot be read. Testing it ends the crawl with message().
struct InvalidMask {
    QString mask;
    qsizetype position = 0; // 1-based position where reading the mask stopped

    // "'<mask>' is an invalid mask at (<position>)"
    QString message() const;
};

// A wildcard mask matched against a whole text: "*" any run, "?" one character, "[a-z]" one
// character of the set, "[!a-z]" one character outside it. The letters a to z match in any case.
class WildcardMask
{
  public:
    // Reads the mask; an unreadable mask is kept and reports its error on every match.
    explicit WildcardMask(const QString &mask);

    bool isValid() const { return !m_error; }
    const std::optional<InvalidMask> &error() const { return m_error; }

    // True when the mask matches the whole text; false for an invalid mask.
    bool matches(QStringView text) const;

    static constexpr int MaxStars = 30;

  private:
    enum class Kind { Literal, Any, Set, Star };
    struct Token {
        explicit Token(Kind k, char16_t c = 0) : kind(k), literal(c) {}
        Kind kind;
        char16_t literal; // folded to small letters
        bool negate = false;
        std::bitset<256> set{};
    };

    bool read(const QString &mask);
    bool readSet(const QString &mask, qsizetype &i);
    bool matchesAt(const Token &token, char16_t c) const;

    std::vector<Token> m_tokens;
    std::optional<InvalidMask> m_error;
};

// The crawler's ignore list: one mask per line of the option text.
class UrlMaskList
{
  public:
    UrlMaskList() = default;
    // Trims the text as a whole and splits it at CR LF, CR or LF; every line, empty ones
    // included, is a mask. An empty text gives no masks.
    explicit UrlMaskList(const QString &text);

    static QStringList splitLines(const QString &text);

    // Tests the masks in order: true at the first that matches; an invalid mask reached before
    // any match gives its error.
    struct Result {
        bool matched = false;
        std::optional<InvalidMask> error;
        int line = 0; // of the mask that matched, from 1
    };
    Result match(QStringView url) const;

    qsizetype size() const { return qsizetype(m_masks.size()); }

  private:
    std::vector<WildcardMask> m_masks;
};

} // namespace pw
