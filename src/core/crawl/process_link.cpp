#include "crawl/process_link.h"

#include "html/entities.h"
#include "text/text_search.h"
#include "urls/url_authority.h"
#include "urls/url_rules.h"

#include <array>
#include <string_view>
#include <utility>

namespace pw
{

namespace
{

// Schemes that are recorded as external links (all but "data:", which is not recorded at all).
constexpr std::array<QLatin1StringView, 9> kExternalSchemes = {
    QLatin1StringView("mailto:"),
    QLatin1StringView("tel:"),
    QLatin1StringView("skype:"),
    QLatin1StringView("magnet:"),
    QLatin1StringView("irc:"),
    QLatin1StringView("ftp://"),
    QLatin1StringView("file://"),
    QLatin1StringView("news://"),
    QLatin1StringView("ms-windows-store://"),
};
constexpr QLatin1StringView kDataScheme("data:");
// The first letters of the schemes above, for a quick test before the full one.
constexpr std::string_view kSchemeFirstLetters = "mtsifnMTSIFN";
static_assert([] {
    for (QLatin1StringView scheme : kExternalSchemes) {
        if (kSchemeFirstLetters.find(scheme.front().toLatin1()) == std::string_view::npos)
            return false;
    }
    return true;
}());

bool HasExternalScheme(QStringView url)
{
    // Most links start with a character that begins none of them; a unit outside ASCII may
    // still lower-case to one, so only ASCII is ruled out here.
    if (url.isEmpty())
        return false;
    const char16_t first = url.front().unicode();
    if (first < 0x80 && kSchemeFirstLetters.find(char(first)) == std::string_view::npos)
        return false;
    for (QLatin1StringView scheme : kExternalSchemes) {
        if (StartsWithNoCase(url, scheme))
            return true;
    }
    return false;
}

QStringView DropLeading(QStringView u, QStringView prefix, qsizetype step)
{
    while (StartsWithText(u, prefix))
        u = u.sliced(step);
    return u;
}

// Every character reference is decoded, as a browser does before it resolves an href: a partial
// decoding would take the '#' of "&#64;" for a fragment.
QString DecodeReferences(const QString &u)
{
    if (!u.contains(u'&'))
        return u; // most links have none
    return HtmlDecodeLink(u);
}

// A scheme followed by "://" at the very start: "/go?u=http://x" is a path, not an address.
bool HasSchemeAndHost(QStringView text)
{
    return ParseAuthority(text).valid;
}

// Schemes are compared without case; "HTTPS://host/" is written "https://host/" from here on, so
// that the rules below, which test the small spelling, see an absolute web address.
void LowerWebScheme(QString &u)
{
    // Most links are relative or written in small letters already.
    if (u.isEmpty() || (u.front() != u'h' && u.front() != u'H') || StartsWithText(u, u"http://") ||
        StartsWithText(u, u"https://"))
        return;
    for (const QLatin1StringView scheme :
         {QLatin1StringView("http://"), QLatin1StringView("https://")}) {
        if (StartsWithNoCase(u, scheme)) {
            u.replace(0, scheme.size(), scheme);
            return;
        }
    }
}

// What a browser does to an href before it resolves it: tabs and line breaks anywhere are dropped,
// and in a web address or a reference on a web page '\' reads as '/' up to the query
// ("\"json1.html\"" quoted wrongly gives the href "\", which is the site root, not a page "/\").
void CleanHref(QString &u, const QString &pageUrl)
{
    bool control = false;
    bool backslash = false;
    for (const QChar c : std::as_const(u)) {
        control |= c == u'\t' || c == u'\n' || c == u'\r';
        backslash |= c == u'\\';
    }
    if (control) {
        u.remove(u'\t');
        u.remove(u'\n');
        u.remove(u'\r');
    }
    if (!backslash)
        return;
    const bool web =
        HasOwnScheme(u)
            ? StartsWithText(u, u"http://") || StartsWithText(u, u"https://")
            : StartsWithText(pageUrl, u"http://") || StartsWithText(pageUrl, u"https://");
    if (!web)
        return;
    for (QChar &c : u) {
        if (c == u'?' || c == u'#')
            break;
        if (c == u'\\')
            c = u'/';
    }
}

// A same-page reference: empty, or a fragment alone.
bool IsSamePageReference(QStringView u)
{
    return u.isEmpty() || u.startsWith(u'#');
}

// The directory of a base href. A base of scheme and host alone ("http://a.com", "//a.com")
// counts as the site root rather than being cut back to "http://".
QString BaseDirectory(const QString &baseHref, const QString &pageUrl)
{
    QString b = baseHref;
    CleanHref(b, pageUrl); // first: a tab may stand inside the scheme
    LowerWebScheme(b);
    if (HasSchemeAndHost(b)) {
        const UrlAuthority a = ParseAuthority(b);
        if (a.valid && a.hasNoPath(b))
            b = b.left(a.end) + u'/';
    } else if (StartsWithText(b, u"//") && b.size() > 2) {
        const qsizetype end = AuthorityEnd(b, 2);
        if (end == b.size() || b[end] != u'/')
            b = b.left(end) + u'/';
    }
    if (!b.endsWith(u'/'))
        b = b.left(b.lastIndexOf(u'/') + 1);
    return b;
}

// A relative base directory resolved against the page's own URL, as an href would be: on the
// page ".../dir/" the base "sub/" is ".../dir/sub/" (a page without a path is the site root).
QString ResolveRelativeBase(const QString &b, const QString &pageUrl)
{
    if (b == u"./")
        return PageBaseDirectory(pageUrl);
    if (StartsWithText(b, u"./"))
        return Concat({PageBaseDirectory(pageUrl), QStringView(b).sliced(2)});
    if (StartsWithText(b, u"../"))
        return ResolveParentPath(b, pageUrl);
    return PageBaseDirectory(pageUrl) + b;
}

// Puts the base in front of a href that has neither a scheme nor a host of its own.
QString ApplyBase(const QString &href, QString b, const QString &pageUrl)
{
    if (!HasSchemeAndHost(b) && !b.startsWith(u'/'))
        b = ResolveRelativeBase(b, pageUrl);
    // An href with its own scheme ("mailto:", "javascript:") or host ("//cdn.example.com/x")
    // never gets the base in front of it; only a scheme at its start counts.
    if (HasOwnScheme(href) || StartsWithText(href, u"//"))
        return href;
    const bool absoluteBase = HasSchemeAndHost(b);
    // Leading "/.." steps climb no higher than the root; "/..x" is a name, not a step.
    if (href == u"/.." || StartsWithText(href, u"/../")) {
        QStringView rest = href;
        while (rest == u"/.." || StartsWithText(rest, u"/../"))
            rest = rest.size() == 3 ? QStringView(u"/") : rest.sliced(3);
        return absoluteBase ? Concat({UrlRoot(b), rest}) : rest.toString();
    }
    if (href.startsWith(u'/'))
        return absoluteBase ? UrlRoot(b) + href : href;
    if (StartsWithText(href, u"../")) {
        const qsizetype steps = CountParentSteps(href);
        const QStringView rest = DropLeading(href, u"../", 3);
        QString dir = DropLastSegments(b, steps);
        const QString root = UrlRoot(b);
        // Climbing past the base's root stays at the root.
        if (dir.endsWith(u":/") || (absoluteBase && dir.size() < root.size()))
            dir = root;
        return Concat({dir, u"/", rest});
    }
    return b + href;
}

// The page's own URL without its fragment: what a same-page reference resolves against.
QStringView WithoutFragment(QStringView url)
{
    const qsizetype hash = url.indexOf(u'#');
    return hash < 0 ? url : url.left(hash);
}

// Resolution of a filtered href against its page, first matching rule wins.
QString ResolveAgainstPage(const QString &u, const QString &pageUrl)
{
    // A browser resolves "" and "#x" against the page itself, not its folder: the folder is
    // another page, and would be crawled as a twin of its index page.
    if (IsSamePageReference(u) && !pageUrl.isEmpty())
        return Concat({WithoutFragment(pageUrl), u});
    if (u.startsWith(u'/'))
        return UrlOrigin(pageUrl) + u;
    if (u == u".")
        return PageBaseDirectory(pageUrl);
    if (u == u".." || StartsWithText(u, u"../"))
        return ResolveParentPath(u, pageUrl);
    if (StartsWithText(u, u"./"))
        return Concat({PageBaseDirectory(pageUrl), QStringView(u).sliced(2)});
    // Only a scheme at the start makes an href absolute ("sms:1", "mailto:x", "http://h/").
    if (HasOwnScheme(u))
        return u;
    qsizetype schemeLength = 0;
    if (StartsWithText(pageUrl, u"http://"))
        schemeLength = 7;
    else if (StartsWithText(pageUrl, u"https://"))
        schemeLength = 8;
    else
        return u;
    // The last character is left out, so "http://host/" counts as a page without a path.
    QStringView rest = QStringView(pageUrl).sliced(schemeLength);
    rest.chop(rest.isEmpty() ? 0 : 1);
    if (rest.contains(u'/'))
        return PageDirectory(pageUrl) + u;
    return UrlOrigin(pageUrl) + u'/' + u;
}

// A web address whose path is empty has the path "/", as a browser writes it: "http://host",
// "http://host/" and "http://host:8080?q" then name one page each, whatever the link wrote.
void SetEmptyPathToRoot(QString &u)
{
    if (!StartsWithText(u, u"http://") && !StartsWithText(u, u"https://"))
        return;
    const UrlAuthority a = ParseAuthority(u);
    if (a.valid && a.hasNoPath(u))
        u.insert(a.end, u'/');
}

} // namespace

ResolvedLink ResolveLink(const QString &href, const QString &pageUrl, const QString &baseHref,
                         const CrawlOptions &options)
{
    ResolvedLink r;
    QString u = DecodeReferences(href);
    CleanHref(u, pageUrl); // first: a tab may stand inside the scheme
    LowerWebScheme(u);
    const QString b = BaseDirectory(baseHref, pageUrl);
    if (!b.isEmpty())
        u = ApplyBase(u, b, pageUrl);
    if (StartsWithText(u, u"/../"))
        u = DropLeading(u, u"/../", 3).toString();
    if (StartsWithText(u, u"//") && u.size() > 2)
        u = Concat({StartsWithText(pageUrl, u"https:") ? u"https://" : u"http://",
                    QStringView(u).sliced(2)});
    if (HasIgnoredExtension(u, options.ignoreExtensions))
        r.keep = false;
    if (StartsWithNoCase(u, QLatin1StringView("javascript:")))
        r.keep = false;
    if (r.keep) {
        u = ResolveAgainstPage(u, pageUrl);
        if (options.live->removeAnchors.load()) {
            const qsizetype hash = u.indexOf(u'#');
            if (hash >= 0)
                u.truncate(hash);
        }
        if (options.live->removeQueryString.load()) {
            const qsizetype query = u.indexOf(u'?');
            if (query >= 0)
                u.truncate(query);
        }
    }
    r.url = u;
    return r;
}

LinkProcessor::LinkProcessor(CrawlOptions options)
    : m_options(std::move(options)), m_ignoreUrls(m_options.ignoreUrlMasks),
      m_maskLines(UrlMaskList::splitLines(m_options.ignoreUrlMasks.trimmed())),
      m_startDomain(DomainOf(m_options.startUrl)),
      m_startHost(StripScheme(UrlOriginNoPort(m_options.startUrl)))
{
}

bool LinkProcessor::isInternal(const QString &url) const
{
    if (m_options.scope == CrawlScope::Domain)
        return DomainOf(url) == m_startDomain;
    return StripScheme(UrlOriginNoPort(url)) == m_startHost;
}

SkipReason LinkProcessor::outsideReason(const QString &url) const
{
    const QString host = StripScheme(UrlOriginNoPort(url));
    if (m_options.scope == CrawlScope::Subdomain && DomainOf(url) == m_startDomain)
        return {SkipKind::OutsideScope,
                QStringLiteral("host %1 is not %2 (Subdomain scope)").arg(host, m_startHost)};
    return {SkipKind::External, QStringLiteral("host %1 is outside %2").arg(host, m_startDomain)};
}

SkipReason LinkProcessor::droppedReason(const QString &resolved) const
{
    if (StartsWithNoCase(resolved, QLatin1StringView("javascript:")))
        return {SkipKind::Scheme, QStringLiteral("javascript:")};
    const QStringList words = m_options.ignoreExtensions.split(u' ', Qt::SkipEmptyParts);
    for (const QString &word : words)
        if (HasIgnoredExtension(resolved, word))
            return {SkipKind::IgnoredExtension, word};
    return {SkipKind::IgnoredExtension, m_options.ignoreExtensions};
}

LinkOutcome LinkProcessor::ProcessLink(const QString &href, const QString &pageUrl,
                                       const QString &anchorText, const QString &baseHref) const
{
    LinkOutcome outcome;
    ResolvedLink link = ResolveLink(href, pageUrl, baseHref, m_options);
    if (!link.keep) {
        outcome.skip = droppedReason(link.url);
        outcome.skippedUrl = outcome.skip->kind == SkipKind::Scheme
                                 ? link.url
                                 : ResolveAgainstPage(link.url, pageUrl);
        return outcome;
    }
    const UrlMaskList::Result ignored = m_ignoreUrls.match(link.url);
    if (ignored.error) {
        outcome.error = ignored.error;
        return outcome;
    }
    if (ignored.matched) {
        outcome.skip =
            SkipReason{SkipKind::IgnoredUrlMask, QStringLiteral("line %1: %2")
                                                     .arg(ignored.line)
                                                     .arg(m_maskLines.value(ignored.line - 1))};
        outcome.skippedUrl = link.url;
        return outcome;
    }
    outcome.anchor = anchorText;
    if (outcome.anchor.contains(u'\r'))
        outcome.anchor.replace(QLatin1StringView("\r\n"), QLatin1StringView(" "));
    QString &u = link.url;
    SetEmptyPathToRoot(u);

    if (HasExternalScheme(u)) {
        outcome.recorded = true;
        outcome.typeWord = m_options.externalWord;
        outcome.skip = SkipReason{SkipKind::Scheme, u.left(u.indexOf(u':') + 1).toLower()};
    } else if (StartsWithNoCase(u, kDataScheme)) {
        outcome.skip = SkipReason{SkipKind::Scheme, kDataScheme};
        outcome.skippedUrl = u.left(64); // a data: address can be the whole of an image
        return outcome;
    } else if (isInternal(u)) {
        outcome.recorded = true;
        outcome.admit = true;
        outcome.typeWord = m_options.internalWord;
    } else {
        outcome.recorded = true;
        outcome.typeWord = m_options.externalWord;
        outcome.skip = outsideReason(u);
    }
    outcome.url = std::move(u);
    if (outcome.skip)
        outcome.skippedUrl = outcome.url;
    return outcome;
}

} // namespace pw
