/*
 * Finds where the scheme, authority, host and port lie in a URL by scanning its characters,
 * without decoding or checking them. ParseAuthority builds on SchemeLength, AuthorityEnd and
 * AllDigits and returns only indexes into the text it was given.
 */
#include "urls/url_authority.h"

#include "text/text_search.h"

namespace pw
{

namespace
{

bool IsAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool IsSchemeChar(QChar c)
{
    const char16_t u = c.unicode();
    return IsAsciiLetter(c) || (u >= u'0' && u <= u'9') || u == u'+' || u == u'-' || u == u'.';
}

// Length of the scheme name at the start of text when a colon follows it, else -1.
qsizetype SchemeLength(QStringView text)
{
    if (text.isEmpty() || !IsAsciiLetter(text[0]))
        return -1;
    qsizetype i = 1;
    while (i < text.size() && IsSchemeChar(text[i]))
        ++i;
    return (i < text.size() && text[i] == u':') ? i : -1;
}

bool AllDigits(QStringView text)
{
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    // An empty port such as "host:" is not all digits, so it gives no port, although the host
    // still ends at the colon.
    return !text.isEmpty();
}

} // namespace

qsizetype AuthorityEnd(QStringView url, qsizetype from)
{
    for (qsizetype i = from; i < url.size(); ++i) {
        const char16_t c = url[i].unicode();
        if (c == u'/' || c == u'?' || c == u'#')
            return i;
    }
    return url.size();
}

bool HasOwnScheme(QStringView text)
{
    return SchemeLength(text) > 0;
}

UrlAuthority ParseAuthority(QStringView url)
{
    UrlAuthority a;
    const qsizetype scheme = SchemeLength(url);
    if (scheme < 0 || !StartsWithText(url.sliced(scheme), u"://"))
        return a;
    a.valid = true;
    a.schemeLength = scheme;
    a.begin = scheme + 3;
    a.end = AuthorityEnd(url, a.begin);
    const QStringView authority = url.sliced(a.begin, a.end - a.begin);
    // With no '@', lastIndexOf gives -1 and the host starts at begin. Using the last '@' keeps any
    // '@' inside the user information out of the host.
    a.hostBegin = a.begin + authority.lastIndexOf(u'@') + 1;
    a.hostEnd = a.end;
    qsizetype colon = -1;
    // A bracketed IPv6 host contains colons, so only a colon right after the "]" can start the
    // port. Without a "]", the host runs to the end of the authority.
    if (a.hostBegin < a.end && url[a.hostBegin] == u'[') {
        const qsizetype close = url.sliced(0, a.end).indexOf(u']', a.hostBegin);
        if (close >= 0) {
            a.hostEnd = close + 1;
            if (a.hostEnd < a.end && url[a.hostEnd] == u':')
                colon = a.hostEnd;
        }
    } else {
        colon = url.sliced(0, a.end).indexOf(u':', a.hostBegin);
        if (colon >= 0)
            a.hostEnd = colon;
    }
    if (colon >= 0 && AllDigits(url.sliced(colon + 1, a.end - colon - 1))) {
        a.portBegin = colon + 1;
        a.portEnd = a.end;
    }
    return a;
}

} // namespace pw
