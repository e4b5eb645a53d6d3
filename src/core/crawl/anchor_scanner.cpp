#include "crawl/anchor_scanner.h"

#include "text/text_search.h"

#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <optional>

namespace pw
{

namespace
{

// Quote styles in the order they are tried; the last is markup escaped inside a script string.
// For each: the quote, the rel opener and the two href openers (after a space and after a tab).
struct QuoteStyle {
    QStringView quote;
    QStringView rel;
    std::array<QStringView, 2> href;
};
constexpr std::array<QuoteStyle, 4> kQuoteStyles = {{
    {u"\"", u" rel=\"", {u" href=\"", u"\thref=\""}},
    {u"'", u" rel='", {u" href='", u"\thref='"}},
    {u"", u" rel=", {u" href=", u"\thref="}},
    {u"\\\"", u" rel=\\\"", {u" href=\\\"", u"\thref=\\\""}},
}};

// The next position of something at or after from, remembered so that a search never covers the
// same stretch twice while from only grows. Without this, a page of a elements lacking "</a>"
// or ">" would be searched to its end once per tag.
template <typename Search> class ForwardFinder
{
  public:
    explicit ForwardFinder(Search search) : m_search(std::move(search)) {}

    qsizetype from(qsizetype pos)
    {
        if (m_found == kUnknown || (m_found >= 0 && m_found < pos))
            m_found = m_search(pos);
        return m_found;
    }

  private:
    static constexpr qsizetype kUnknown = -2;
    Search m_search;
    qsizetype m_found = kUnknown;
};

// The follow type from the tag's rel value written with quote q; unquoted rels are not read.
QLatin1StringView FollowTypeOf(QStringView lowerTag, const QuoteStyle &style)
{
    const QStringView q = style.quote;
    const QStringView needle = style.rel;
    if (q.isEmpty())
        return FollowType::DoFollow;
    const qsizetype at = FindText(lowerTag, needle);
    if (at < 0)
        return FollowType::DoFollow;
    const QStringView after = lowerTag.sliced(at + needle.size());
    const qsizetype end = after.indexOf(q);
    if (end < 0)
        return FollowType::DoFollow;
    const QStringView rel = after.left(end);
    if (rel.contains(u"nofollow"))
        return FollowType::NoFollow;
    if (rel.contains(u"sponsored"))
        return FollowType::Sponsored;
    if (rel.contains(u"ugc"))
        return FollowType::Ugc;
    return FollowType::DoFollow;
}

// Where "href=" stands in a lower-cased tag, in order; a tag rarely has more than one.
using HrefPositions = QVarLengthArray<qsizetype, 4>;

HrefPositions FindHrefs(QStringView lowerTag)
{
    HrefPositions found;
    for (qsizetype at = FindText(lowerTag, u"href="); at >= 0;
         at = FindText(lowerTag, u"href=", at + 1))
        found.append(at);
    return found;
}

// The first place of needle (a separator, "href=" and the quote) in the tag: the first "href="
// with that separator before it and that quote after it.
qsizetype FindHrefOpener(QStringView lowerTag, const HrefPositions &hrefs, QStringView needle)
{
    const QChar separator = needle.front();
    const QStringView quote = needle.sliced(6); // after the separator and "href="
    for (const qsizetype at : hrefs) {
        if (at >= 1 && lowerTag[at - 1] == separator &&
            StartsWithText(lowerTag.sliced(at + 5), quote))
            return at - 1;
    }
    return -1;
}

// The href that follows needle (an attribute opener and quote q) in the tag, or nothing.
std::optional<QStringView> HrefAfter(QStringView tag, QStringView lowerTag,
                                     const HrefPositions &hrefs, QStringView needle, QStringView q)
{
    const qsizetype at = FindHrefOpener(lowerTag, hrefs, needle);
    if (at < 0)
        return std::nullopt;
    const QStringView text = TrimLow(tag.sliced(at + needle.size()));
    if (q.isEmpty()) {
        // Quoted values belong to the other quote styles.
        if (text.startsWith(u'"') || text.startsWith(u'\'') || text.startsWith(u"\\\""))
            return std::nullopt;
        qsizetype end = text.indexOf(u' ');
        if (end < 0)
            end = text.indexOf(u'>');
        return TrimLow(end < 0 ? text : text.left(end));
    }
    const qsizetype end = text.indexOf(q);
    if (end < 0)
        return std::nullopt;
    return TrimLow(text.left(end));
}

// The first start tag of an a element at or after from: "<a" and the end of its tag name
// (white space, '/' or '>'), so "<abbr>" and "<area>" are not one. -1 when there is none.
qsizetype NextAnchorStart(const PageHtml &page, qsizetype from)
{
    const QStringView lower = page.lower;
    const qsizetype n = lower.size();
    for (auto it = std::lower_bound(page.angles.begin(), page.angles.end(), from);
         it != page.angles.end(); ++it) {
        const qsizetype at = *it;
        if (at + 1 >= n || lower[at + 1] != u'a')
            continue;
        if (at + 2 == n)
            return at;
        const char16_t after = lower[at + 2].unicode();
        if (after == u' ' || after == u'\t' || after == u'\n' || after == u'\r' || after == u'\f' ||
            after == u'/' || after == u'>')
            return at;
    }
    return -1;
}

// One pass over the page for one tag opener.
bool ScanPass(const PageHtml &page, QStringView opener, const std::atomic<bool> *stop,
              const FoundLinkVisitor &visit)
{
    const QStringView html = page.html;
    const QStringView lower = page.lower;
    ForwardFinder nextClose([lower](qsizetype pos) { return lower.indexOf(u'>', pos); });
    ForwardFinder nextEndTag([&page](qsizetype pos) { return page.findOpener(u"</a>", pos); });
    ForwardFinder nextStart([&page](qsizetype pos) { return NextAnchorStart(page, pos); });
    // Anchor texts end where the next a element starts, so within one pass they do not overlap
    // and their total stays below the page's length; the budget keeps that bound whatever the
    // markup, so the copies never grow with the square of the page.
    qsizetype anchorBudget = html.size();
    qsizetype pos = 0;
    while (true) {
        if (stop && stop->load())
            return false;
        const qsizetype from = page.findOpener(opener, pos);
        if (from < 0)
            return true;
        const qsizetype close = nextClose.from(from);
        if (close < 0) {
            pos = from + 1;
            continue;
        }
        const QStringView tag = html.sliced(from, close - from + 1);
        const QStringView lowerTag = lower.sliced(from, close - from + 1);
        // Every rel opener holds "rel=" and every href opener "href=": one search for each tells
        // where the openers of the four quote styles can be, most tags having no rel at all.
        const bool mayHaveRel = FindText(lowerTag, u"rel=") >= 0;
        const HrefPositions hrefs = FindHrefs(lowerTag);
        for (const QuoteStyle &style : kQuoteStyles) {
            const QLatin1StringView follow =
                mayHaveRel ? FollowTypeOf(lowerTag, style) : FollowType::DoFollow;
            if (hrefs.isEmpty())
                continue;
            for (QStringView attribute : style.href) {
                const std::optional<QStringView> href =
                    HrefAfter(tag, lowerTag, hrefs, attribute, style.quote);
                if (!href)
                    continue;
                const qsizetype endTag = nextEndTag.from(from);
                if (endTag < 0)
                    continue;
                // The text ends at the element's "</a>", or where the next a element starts when
                // this one is left open: it never swallows the following links' texts.
                qsizetype anchorEnd = endTag;
                const qsizetype start = nextStart.from(close + 1);
                if (start >= 0 && start < anchorEnd)
                    anchorEnd = start;
                QStringView anchor;
                if (anchorEnd > close)
                    anchor = TrimLow(html.sliced(close + 1, anchorEnd - close - 1));
                anchor = anchor.left(anchorBudget);
                anchorBudget -= anchor.size();
                if (!visit(
                        FoundLink{href->toString(), anchor.toString(), FollowType::Text(follow)}))
                    return false;
            }
        }
        pos = close + 1;
    }
}

} // namespace

bool ScanAnchorLinks(const PageHtml &page, const std::atomic<bool> *stop,
                     const FoundLinkVisitor &visit)
{
    return ScanPass(page, u"<a ", stop, visit) && ScanPass(page, u"<a\r", stop, visit);
}

std::vector<FoundLink> FindAnchorLinks(const QString &html)
{
    std::vector<FoundLink> links;
    ScanAnchorLinks(PageHtml(html), nullptr, [&links](const FoundLink &link) {
        links.push_back(link);
        return true;
    });
    return links;
}

} // namespace pw
