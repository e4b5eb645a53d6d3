#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

namespace pw
{

// A page's content hash as the page list keeps it. The hash is 40 hex digits of one case, held
// as its 20 bytes and that case; a million pages would otherwise hold a million small strings.
// Any other text (a project edited by hand or written by another version) is kept as it is, on
// the heap: rare, so the common case allocates nothing. Values compare as their texts compare.
class ContentDigest
{
  public:
    ContentDigest() noexcept = default;
    explicit ContentDigest(const QString &text);
    // Copies of a page list entry are frequent: these stay inline and only the kept text, when
    // there is one, costs more than copying the bytes.
    ContentDigest(const ContentDigest &other) : m_bytes(other.m_bytes), m_kind(other.m_kind)
    {
        if (m_kind == Kind::Text)
            setText(new QString(*other.text()));
    }
    ContentDigest(ContentDigest &&other) noexcept
        : m_bytes(other.m_bytes), m_kind(std::exchange(other.m_kind, Kind::Empty))
    {
    }
    ContentDigest &operator=(ContentDigest other) noexcept
    {
        std::swap(m_bytes, other.m_bytes);
        std::swap(m_kind, other.m_kind);
        return *this;
    }
    ~ContentDigest()
    {
        if (m_kind == Kind::Text)
            delete text();
    }

    bool isEmpty() const noexcept { return m_kind == Kind::Empty; }
    // The text given, digit for digit; empty text comes back as a null string.
    QString toString() const;

    friend bool operator==(const ContentDigest &a, const ContentDigest &b) noexcept;
    friend size_t qHash(const ContentDigest &digest, size_t seed) noexcept;

  private:
    static constexpr qsizetype kBytes = 20;

    // Lower and Upper are hashes; a hash with no letters is Lower, so each text has one form
    // and equal texts have equal bytes.
    enum class Kind : quint8 { Empty, Lower, Upper, Text };

    // The address of the kept text lives in m_bytes: a member of its own would make every
    // value larger for the sake of a rare one.
    const QString *text() const noexcept
    {
        const QString *kept;
        std::memcpy(&kept, m_bytes.data(), sizeof kept);
        return kept;
    }
    void setText(const QString *kept) noexcept { std::memcpy(m_bytes.data(), &kept, sizeof kept); }

    static_assert(sizeof(const QString *) <= size_t(kBytes));
    std::array<quint8, kBytes> m_bytes{};
    Kind m_kind = Kind::Empty;
};

// Never larger than the string it replaces in every page list entry.
static_assert(sizeof(ContentDigest) <= sizeof(QString));

} // namespace pw
