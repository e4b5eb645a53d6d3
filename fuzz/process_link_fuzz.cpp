// Feeds ProcessLink and the URL helpers arbitrary URLs, pages, bases, extensions and masks, and
// checks what the link rules promise of the URL that gets recorded.
// Input: one flag byte, then fields separated by 0xFF bytes; odd flag bytes read the fields as
// raw UTF-16 (so unpaired surrogates occur), even ones as UTF-8.
// Run with the dictionary beside it: process_link_fuzz -dict=fuzz/process_link.dict CORPUS_DIR
#include "crawl/process_link.h"
#include "html/entities.h"
#include "urls/url_rules.h"
#include "urls/wildcard_mask.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace pw;

namespace
{

QString Decode(const uint8_t *data, size_t size, bool utf16)
{
    if (utf16)
        return QString(reinterpret_cast<const QChar *>(data), qsizetype(size / 2));
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

std::vector<QString> Fields(const uint8_t *data, size_t size, bool utf16)
{
    std::vector<QString> fields;
    size_t start = 0;
    for (size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == 0xFF) {
            fields.push_back(Decode(data + start, i - start, utf16));
            start = i + 1;
        }
    }
    fields.resize(std::max<size_t>(fields.size(), 7));
    return fields;
}

// What ProcessLink decided, checked for consistency: an admission comes only with the internal
// row of the same URL, and an invalid mask records nothing.
struct Recorded {
    int rows = 0;
    QString recorded;
};

Recorded Check(const LinkOutcome &outcome)
{
    if (outcome.admit && (!outcome.recorded || outcome.typeWord != QLatin1StringView("Internal")))
        std::abort();
    if (outcome.error && (outcome.recorded || outcome.admit))
        std::abort();
    return {outcome.recorded ? 1 : 0, outcome.url};
}

bool StartsWithAsciiNoCase(const QString &text, QLatin1StringView lowerPrefix)
{
    if (text.size() < lowerPrefix.size())
        return false;
    for (qsizetype i = 0; i < lowerPrefix.size(); ++i) {
        char16_t c = text[i].unicode();
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + 32);
        if (c != char16_t(lowerPrefix[i].unicode()))
            return false;
    }
    return true;
}

// The length of "http://" or "https://" in any case at the start of url, else 0.
qsizetype WebSchemeLength(const QString &url)
{
    if (StartsWithAsciiNoCase(url, QLatin1StringView("http://")))
        return 7;
    if (StartsWithAsciiNoCase(url, QLatin1StringView("https://")))
        return 8;
    return 0;
}

// Where the authority of a web URL ends: the first '/', '?' or '#' after the scheme.
qsizetype AuthorityEndOf(const QString &url)
{
    for (qsizetype i = WebSchemeLength(url); i < url.size(); ++i) {
        if (url[i] == u'/' || url[i] == u'?' || url[i] == u'#')
            return i;
    }
    return url.size();
}

// True when text starts with a scheme and its colon ("mailto:", "HTTP:").
bool StartsWithScheme(const QString &text)
{
    const auto letter = [](char16_t c) { return (c | 0x20) >= u'a' && (c | 0x20) <= u'z'; };
    if (text.isEmpty() || !letter(text[0].unicode()))
        return false;
    qsizetype i = 1;
    while (i < text.size() &&
           (letter(text[i].unicode()) || QStringView(u"0123456789+-.").contains(text[i])))
        ++i;
    return i < text.size() && text[i] == u':';
}

// An href on a web page as a browser reads it before resolving it: tabs and line breaks dropped,
// and '\' read as '/' up to the query or the fragment.
QString CleanedOnWebPage(const QString &href)
{
    QString out;
    bool beforeQuery = true;
    for (const QChar c : href) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        if (c == u'?' || c == u'#')
            beforeQuery = false;
        out += beforeQuery && c == u'\\' ? QChar(u'/') : c;
    }
    return out;
}

// True when the authority of a web URL is a plain host name, with a port of digits if any: user
// information and odd ports are read differently by the URL helpers, which is not what is
// checked here.
bool HasPlainAuthority(const QString &url)
{
    const QStringView authority =
        QStringView(url).sliced(WebSchemeLength(url), AuthorityEndOf(url) - WebSchemeLength(url));
    const qsizetype colon = authority.indexOf(u':');
    const QStringView host = colon < 0 ? authority : authority.left(colon);
    const QStringView port = colon < 0 ? QStringView() : authority.sliced(colon + 1);
    const auto all = [](QStringView text, QStringView allowed) {
        for (const QChar c : text) {
            if (!allowed.contains(c))
                return false;
        }
        return true;
    };
    return !host.isEmpty() && all(host, u"abcdefghijklmnopqrstuvwxyz0123456789.-") &&
           (colon < 0 || (!port.isEmpty() && all(port, u"0123456789")));
}

// What the link rules promise of the recorded URL, whatever the href.
void CheckRecorded(const QString &url, const QString &page, const CrawlOptions &options)
{
    const qsizetype scheme = WebSchemeLength(url);
    // An empty path is written "/".
    if (url.startsWith(u"http://") || url.startsWith(u"https://")) {
        const qsizetype end = AuthorityEndOf(url);
        if (end == url.size() || url[end] != u'/')
            std::abort();
    }
    if (options.live->removeAnchors.load() && url.contains(u'#'))
        std::abort();
    // On a web page the scheme comes out in small letters, and no spelling of "javascript:" gets
    // through. Not so against no page at all (the start URL): "../javascript:x" drops its steps
    // after the scheme test and is recorded as "javascript:x".
    if (page.startsWith(u"http://") || page.startsWith(u"https://")) {
        if (scheme > 0 && !url.startsWith(u"http://") && !url.startsWith(u"https://"))
            std::abort();
        if (StartsWithAsciiNoCase(url, QLatin1StringView("javascript:")))
            std::abort();
    }
}

// The page itself, as "" and "#x" on it record it: no fragment, the query dropped when asked,
// and an empty path written "/".
QString SamePage(const QString &page, const CrawlOptions &options)
{
    QString url = page.left(page.indexOf(u'#'));
    if (options.live->removeQueryString.load() && url.contains(u'?'))
        url.truncate(url.indexOf(u'?'));
    const qsizetype end = AuthorityEndOf(url);
    if (end == url.size() || url[end] != u'/')
        url.insert(end, u'/');
    return url;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t flags = data[0];
    const std::vector<QString> f = Fields(data + 1, size - 1, flags & 1);
    const QString &href = f[1];

    CrawlOptions options;
    options.startUrl = f[0];
    options.scope = (flags & 2) ? CrawlScope::Subdomain : CrawlScope::Domain;
    options.ignoreExtensions = f[5];
    options.ignoreUrlMasks = f[6];
    options.live->removeAnchors = (flags & 4) != 0;
    options.live->removeQueryString = (flags & 8) != 0;

    const LinkProcessor processor(options);
    const QString &page = f[2];
    const QString &base = f[3];
    const Recorded sink = Check(processor.ProcessLink(href, page, f[4], base));
    const QString decoded = HtmlDecodeLink(href);
    if (sink.rows == 1)
        CheckRecorded(sink.recorded, page, options);

    const bool webPage = page.startsWith(u"http://") || page.startsWith(u"https://");
    const QString cleaned = CleanedOnWebPage(decoded);
    const QString cleanedBase = CleanedOnWebPage(base);
    // "" and "#x" name the page itself: never dropped (the fragment names no file), and never
    // its folder.
    if (webPage && base.isEmpty() && (cleaned.isEmpty() || cleaned.startsWith(u'#'))) {
        if (options.ignoreUrlMasks.isEmpty() && sink.rows != 1)
            std::abort();
        const QString samePage = SamePage(page, options);
        if (sink.rows == 1 && sink.recorded.left(sink.recorded.indexOf(u'#')) != samePage)
            std::abort();
        if (sink.rows == 1 && !options.live->removeAnchors.load() &&
            !options.live->removeQueryString.load() && sink.recorded != samePage + cleaned)
            std::abort();
    }
    // A relative base is taken from the page: what it gives stays on the page's site.
    if (webPage && HasPlainAuthority(page) && !cleanedBase.isEmpty() &&
        !StartsWithScheme(cleanedBase) && !cleanedBase.startsWith(u'/') &&
        !StartsWithScheme(cleaned) && !cleaned.startsWith(u"//") && sink.rows == 1 &&
        !sink.recorded.startsWith(page.left(AuthorityEndOf(page)) + u'/'))
        std::abort();
    // A fragment never decides whether a link is kept ('&' before it would make a reference).
    if (!decoded.contains(u'#') && !href.endsWith(u'&') &&
        ResolveLink(href, page, base, options).keep !=
            ResolveLink(href + u'#' + f[4], page, base, options).keep)
        std::abort();

    StripScheme(href);
    UrlHost(href);
    UrlSchemeHost(href);
    UrlOrigin(href);
    UrlRoot(href);
    PageBaseDirectory(href);
    DropLastSegments(href, flags >> 4);
    CountParentSteps(href);
    ResolveParentPath(href, f[2]);
    DomainOf(href);
    HasIgnoredExtension(href, f[5]);
    const WildcardMask mask(f[6]);
    if (mask.matches(href) && !mask.isValid())
        std::abort();
    return 0;
}
