#include "urls/url_rules.h"

#include "text/text_search.h"
#include "urls/url_authority.h"

#include <QStringList>
#include <array>

namespace pw
{

namespace
{

QStringView HostPortView(QStringView url, const UrlAuthority &a)
{
    return url.sliced(a.hostBegin, (a.hasPort() ? a.portEnd : a.hostEnd) - a.hostBegin);
}

QString OriginOf(const QString &url, bool withPort)
{
    QStringView prefix;
    if (StartsWithText(url, u"http://"))
        prefix = u"http://";
    else if (StartsWithText(url, u"https://"))
        prefix = u"https://";
    else
        return {};
    const UrlAuthority a = ParseAuthority(url);
    const QStringView host = withPort
                                 ? HostPortView(url, a)
                                 : QStringView(url).sliced(a.hostBegin, a.hostEnd - a.hostBegin);
    return Concat({prefix, host});
}

} // namespace

QString StripScheme(const QString &url)
{
    if (StartsWithNoCase(url, QLatin1StringView("http://")))
        return url.mid(7);
    if (StartsWithNoCase(url, QLatin1StringView("https://")))
        return url.mid(8);
    return url;
}

QString UrlHost(const QString &url)
{
    const UrlAuthority a = ParseAuthority(url);
    if (!a.valid)
        return {};
    return url.sliced(a.hostBegin, a.hostEnd - a.hostBegin);
}

QString UrlSchemeHost(const QString &url)
{
    const UrlAuthority a = ParseAuthority(url);
    if (!a.valid)
        return {};
    return Concat(
        {SimpleLower(QStringView(url).left(a.schemeLength)), u"://", HostPortView(url, a)});
}

QString UrlOrigin(const QString &url)
{
    // The crawl asks for the origin of the same page for link after link.
    thread_local QString lastUrl;
    thread_local QString lastOrigin;
    if (url != lastUrl || lastUrl.isNull()) {
        lastOrigin = OriginOf(url, true);
        lastUrl = url;
    }
    return lastOrigin;
}

QString UrlOriginNoPort(const QString &url)
{
    return OriginOf(url, false);
}

QString UrlRoot(const QString &text)
{
    QString root;
    const qsizetype sep = text.indexOf(u"://");
    if (sep >= 0) {
        const qsizetype slash = text.indexOf(u'/', sep + 3);
        root = slash < 0 ? text : text.left(slash);
    } else if (text.startsWith(u'\\')) {
        qsizetype nameStart = 0;
        while (nameStart < text.size() && text[nameStart] == u'\\')
            ++nameStart;
        const qsizetype next = text.indexOf(u'\\', nameStart);
        root = next < 0 ? text : text.left(next);
    } else if (text.size() >= 2 && text[1] == u':') {
        root = text.left(2);
    } else {
        const qsizetype backslash = text.indexOf(u'\\');
        root = backslash < 0 ? text : text.left(backslash);
    }
    if (root.endsWith(u'/') || root.endsWith(u'\\'))
        root.chop(1);
    return root;
}

QString PageDirectory(const QString &url)
{
    return url.left(url.lastIndexOf(u'/') + 1);
}

QString PageBaseDirectory(const QString &pageUrl)
{
    const UrlAuthority a = ParseAuthority(pageUrl);
    if (a.valid && a.hasNoPath(pageUrl)) {
        const QString origin = UrlOrigin(pageUrl);
        if (!origin.isEmpty())
            return origin + u'/';
    }
    return PageDirectory(pageUrl);
}

QString DropLastSegments(const QString &text, qsizetype n)
{
    QStringView t = text;
    if (t.endsWith(u'/'))
        t.chop(1);
    if (n < 0 || t.count(u'/') < n)
        return {};
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype slash = t.lastIndexOf(u'/');
        if (slash < 0)
            return {};
        t = t.left(slash);
    }
    return t.toString();
}

qsizetype CountParentSteps(const QString &href)
{
    qsizetype steps = 0;
    while (StartsWithText(QStringView(href).sliced(std::min(href.size(), 3 * steps)), u".."))
        ++steps;
    return steps;
}

QString ResolveParentPath(const QString &href, const QString &pageUrl)
{
    const QString origin = UrlOrigin(pageUrl);
    QStringView d = pageUrl;
    bool atRoot = false;
    QStringView u = href;
    while (StartsWithText(u, u"..")) {
        // The root is a fixed point of the climb, so further steps only consume the href.
        if (!atRoot) {
            const qsizetype last = d.lastIndexOf(u'/');
            d = last < 0 ? QStringView() : d.left(last);
            d = d.left(d.lastIndexOf(u'/') + 1);
            atRoot = d.size() < origin.size();
        }
        u = u.sliced(2);
        if (u.startsWith(u'/'))
            u = u.sliced(1);
    }
    return atRoot ? Concat({origin, u"/", u}) : Concat({d, u});
}

namespace
{

// The lower-cased words of an extension list, and which ASCII characters begin one. The crawl
// passes the same list for every link, so the last split is kept per thread.
struct ExtensionWordList {
    QStringList words;
    std::array<bool, 128> asciiFirst{};
};

const ExtensionWordList &ExtensionWords(QStringView extensions)
{
    thread_local QString source;
    thread_local ExtensionWordList list;
    if (extensions != source || source.isNull()) {
        source = extensions.toString();
        if (source.isNull())
            source = QStringLiteral("");
        list = {};
        const QString lower = SimpleLower(TrimLow(extensions));
        QStringView rest(lower);
        while (!rest.isEmpty()) {
            const qsizetype space = rest.indexOf(u' ');
            const QStringView word = space < 0 ? rest : rest.left(space);
            list.words << word.toString();
            if (word.front().unicode() < 128)
                list.asciiFirst[word.front().unicode()] = true;
            rest = space < 0 ? QStringView() : TrimLow(rest.sliced(space + 1));
        }
    }
    return list;
}

// False when no word can start after any dot from firstDot on: the character after each dot is
// ASCII and, lower-cased, begins no word. Other characters may lower-case to anything.
bool MayMatchAfterADot(QStringView tested, qsizetype firstDot, const ExtensionWordList &list)
{
    for (qsizetype dot = firstDot; dot >= 0; dot = tested.indexOf(u'.', dot + 1)) {
        if (dot + 1 >= tested.size())
            continue;
        char16_t next = tested[dot + 1].unicode();
        if (next >= 128)
            return true;
        if (next >= u'A' && next <= u'Z')
            next = char16_t(next + 32);
        if (list.asciiFirst[next])
            return true;
    }
    return false;
}

} // namespace

bool HasIgnoredExtension(QStringView url, QStringView extensions)
{
    // The fragment names a place in the page, not the file: "sys.html#sys.executable" is a page.
    if (const qsizetype hash = url.indexOf(u'#'); hash >= 0)
        url = url.left(hash);
    QStringView tested = url;
    if (StartsWithNoCase(url, QLatin1StringView("http://")) ||
        StartsWithNoCase(url, QLatin1StringView("https://")))
        tested = url.sliced(ParseAuthority(url).end);
    else if (StartsWithText(url, u"//"))
        tested = url.sliced(AuthorityEnd(url, 2));
    if (tested.isEmpty())
        return false;
    // Lower-casing keeps every '.' where it is and makes no new one, so only the text from the
    // first dot on needs it.
    const qsizetype firstDot = tested.indexOf(u'.');
    if (firstDot < 0)
        return false;
    const ExtensionWordList &list = ExtensionWords(extensions);
    if (!MayMatchAfterADot(tested, firstDot, list))
        return false;
    const QString lower = SimpleLower(tested.sliced(firstDot));
    // "." followed by the word anywhere in the URL, tested at each dot: the crawl runs this for
    // every link found, so no needle is built per word.
    for (qsizetype dot = 0; dot >= 0; dot = lower.indexOf(u'.', dot + 1)) {
        const QStringView afterDot = QStringView(lower).sliced(dot + 1);
        for (const QString &word : list.words) {
            if (StartsWithText(afterDot, word))
                return true;
        }
    }
    return false;
}

} // namespace pw
