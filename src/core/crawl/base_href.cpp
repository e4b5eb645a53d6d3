/*
 * Reads the href of the first "<base " tag. The attribute is found in the lower-cased tag, and the
 * value is cut from the tag as written between matching double or single quotes.
 */
#include "crawl/base_href.h"

namespace pw
{

QString BaseHref(const PageHtml &page)
{
    const qsizetype start = page.findOpener(u"<base ", 0);
    if (start < 0)
        return {};
    const qsizetype close = page.lower.indexOf(u'>', start);
    if (close < 0)
        return {};
    const QStringView lowerTag = QStringView(page.lower).sliced(start, close - start + 1);
    const QStringView tag = page.html.sliced(start, close - start + 1);
    // The offset found in lowerTag is then used to index tag, the original text.
    const qsizetype href = lowerTag.indexOf(u"href=");
    // A tag ending right after "href=" has no character left for a quote.
    if (href < 0 || href + 5 >= tag.size())
        return {};
    const QChar quote = tag[href + 5];
    if (quote != u'"' && quote != u'\'')
        return {};
    const qsizetype end = tag.indexOf(quote, href + 6);
    if (end < 0)
        return {};
    return tag.sliced(href + 6, end - href - 6).toString();
}

QString BaseHref(const QString &html)
{
    return BaseHref(PageHtml(html));
}

} // namespace pw
