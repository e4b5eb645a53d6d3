#include "analyze/image_scan.h"

#include "text/ascii_text.h"
#include "text/text_search.h"

namespace pw
{

namespace
{

// The text after `key` (which ends with the quote) up to the next quote; empty, with found
// false, when the key or the closing quote is missing.
QStringView QuotedValue(QStringView tag, QStringView lowerTag, const QString &key, QChar quote,
                        bool *found)
{
    *found = false;
    const qsizetype at = FindText(lowerTag, key);
    if (at < 0)
        return {};
    const qsizetype start = at + key.size();
    const qsizetype end = tag.indexOf(quote, start);
    if (end < 0)
        return {};
    *found = true;
    return tag.mid(start, end - start);
}

} // namespace

std::vector<ImageRow> ResimleriListele(const QString &source)
{
    std::vector<ImageRow> rows;
    // One lower-cased copy and a running offset: the scan stays linear in the page size.
    const QString lower = AsciiLower(source);
    const QString opener = QStringLiteral("<img ");
    qsizetype from = 0;
    while (true) {
        const qsizetype p = FindText(lower, opener, from);
        if (p < 0)
            break;
        const qsizetype close = lower.indexOf(u'>', p);
        if (close < 0)
            break;
        const QStringView tag = QStringView(source).mid(p, close - p + 1);
        const QStringView lowerTag = QStringView(lower).mid(p, close - p + 1);
        for (const QChar quote : {QChar(u'"'), QChar(u'\'')}) {
            bool found = false;
            const QString alt =
                QuotedValue(tag, lowerTag, QStringLiteral(" alt=") + quote, quote, &found)
                    .toString();
            const QString title =
                QuotedValue(tag, lowerTag, QStringLiteral(" title=") + quote, quote, &found)
                    .toString();
            const QStringView src =
                QuotedValue(tag, lowerTag, QStringLiteral(" src=") + quote, quote, &found);
            if (found)
                rows.push_back({src.toString(), alt, title});
        }
        from = close + 1;
    }
    return rows;
}

} // namespace pw
