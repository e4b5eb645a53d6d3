/*
 * Finds area elements by searching the lower-cased page for each "<area" opener up to the next
 * ">". From that tag it cuts the href, title, alt and rel values, and hands each link with a
 * non-empty href to the visitor, in document order. The anchor is the title, or the alt text when
 * the title is empty. Only "nofollow" in rel changes the follow type.
 */
#include "crawl/area_scanner.h"

#include "text/text_search.h"

namespace pw
{

namespace
{

// The value after opener and its quote (double, else single) up to the next double quote, else
// the next single quote. Openers are found without a word boundary: "data-href=" holds "href=".
QStringView AttributeValue(QStringView tag, QStringView openerDouble, QStringView openerSingle)
{
    // The double-quoted opener is tried first; the single-quoted one only when it is absent.
    qsizetype at = FindText(tag, openerDouble);
    if (at < 0)
        at = FindText(tag, openerSingle);
    if (at < 0)
        return {};
    // Both openers have the same length, so either match is cut with openerDouble's size.
    const QStringView rest = tag.sliced(at + openerDouble.size());
    qsizetype end = rest.indexOf(u'"');
    if (end < 0)
        end = rest.indexOf(u'\'');
    return end < 0 ? QStringView() : rest.left(end);
}

} // namespace

bool ScanAreaLinks(const PageHtml &page, const FoundLinkVisitor &visit)
{
    const QStringView lower = page.lower;
    qsizetype pos = 0;
    while (true) {
        const qsizetype start = page.findOpener(u"<area", pos);
        if (start < 0)
            return true;
        // A tag with no closing ">" ends the whole scan.
        const qsizetype close = lower.indexOf(u'>', start);
        if (close < 0)
            return true;
        const QStringView tag = lower.sliced(start, close - start + 1);
        const QStringView href = AttributeValue(tag, u"href=\"", u"href='");
        const QStringView title = AttributeValue(tag, u"title=\"", u"title='");
        const QStringView alt = AttributeValue(tag, u"alt=\"", u"alt='");
        const QStringView rel = AttributeValue(tag, u"rel=\"", u"rel='");
        const QLatin1StringView follow =
            rel.contains(u"nofollow") ? FollowType::NoFollow : FollowType::DoFollow;
        QStringView anchor = TrimLow(title);
        if (anchor.isEmpty())
            anchor = TrimLow(alt);
        // An area without an href is skipped without calling visit.
        if (!href.isEmpty() &&
            !visit(FoundLink{href.toString(), anchor.toString(), FollowType::Text(follow)}))
            return false;
        pos = close + 1;
    }
}

std::vector<FoundLink> FindAreaLinks(const QString &html)
{
    std::vector<FoundLink> links;
    ScanAreaLinks(PageHtml(html), [&links](const FoundLink &link) {
        links.push_back(link);
        return true;
    });
    return links;
}

} // namespace pw
