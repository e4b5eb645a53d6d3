#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <vector>

namespace pw
{

// robots.txt parsed for one crawler, by the rules of RFC 9309: the groups whose user-agent line
// names one of the crawler's product tokens (compared without case) are merged; without such a
// group, those for "*". A path is allowed unless the longest matching rule disallows it; on equal
// lengths Allow wins. Patterns may hold "*" (any run of characters) and end in "$" (end of
// path); patterns and paths are compared in one percent-encoded form.
class RobotsRules
{
  public:
    // Everything allowed: no robots.txt, or one that could not be had (4xx).
    static RobotsRules AllowAll();
    // Everything disallowed: the server failed (5xx) or could not be reached.
    static RobotsRules DisallowAll();
    // The rules of a robots.txt body for the given product tokens. Only the first
    // kParsedBytes are read.
    static RobotsRules Parse(QByteArrayView text, const QStringList &productTokens);

    // Whether the path (with its query, as requested) may be fetched. /robots.txt always may.
    bool allowed(QByteArrayView pathAndQuery) const;
    // allowed(), with the rule that disallows ("Disallow: /private/") when it does not.
    struct Decision {
        bool allowed;
        QString rule;
    };
    Decision decide(QByteArrayView pathAndQuery) const;
    // allowed() for a whole URL ("http://host/path?query#fragment").
    bool allowsUrl(const QString &url) const;
    // The Crawl-delay of the chosen groups in seconds (the largest), 0 when none.
    double crawlDelaySeconds() const { return m_crawlDelay; }

    // RFC 9309 asks a crawler to read at least 500 KiB; the rest is ignored.
    static constexpr qsizetype kParsedBytes = 500 * 1024;

  private:
    struct Rule {
        QByteArray pattern; // normalised; a trailing '$' anchors it
        bool allow = false;
    };
    std::vector<Rule> m_rules;
    bool m_disallowAll = false;
    double m_crawlDelay = 0;
};

// The path and query of a URL ("/" when it has no path), without its fragment.
QByteArray RobotsPathOf(const QString &url);

// One percent-encoded form for comparing paths: escapes of unreserved characters decoded,
// other escapes in upper case, bytes outside printable ASCII escaped.
QByteArray NormaliseRobotsPath(QByteArrayView path);

// The crawler's product tokens for a User-Agent text: the program's own name and the first
// token of the configured user agent ("Mozilla" of "Mozilla/5.0 (...)"), lower-cased.
QStringList RobotsProductTokens(const QString &userAgent);

} // namespace pw
