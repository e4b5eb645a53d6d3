#pragma once

#include <QStringView>

namespace pw
{

// Where the parts of "scheme://user@host:port" lie in a URL (indexes into it). The authority
// ends at the first "/", "?" or "#" after "://", or at the end of the URL.
struct UrlAuthority {
    bool valid = false; // the URL starts with a scheme followed by "://"
    qsizetype schemeLength = 0;
    qsizetype begin = 0; // first character after "://"
    qsizetype end = 0;   // one past the authority
    qsizetype hostBegin = 0;
    qsizetype hostEnd = 0;
    qsizetype portBegin = 0; // port digits; empty when the URL names no port
    qsizetype portEnd = 0;

    bool hasPort() const { return portEnd > portBegin; }
    // True when nothing but a query or fragment follows the authority.
    bool hasNoPath(QStringView url) const { return end == url.size() || url[end] != u'/'; }
};

// Splits the authority of an absolute URL; invalid when the URL has no "scheme://".
UrlAuthority ParseAuthority(QStringView url);

// One past the authority that starts at from: the first "/", "?" or "#" at or after it.
qsizetype AuthorityEnd(QStringView url, qsizetype from);

// True when text starts with a URL scheme and its colon ("mailto:", "javascript:", "http:").
bool HasOwnScheme(QStringView text);

} // namespace pw
