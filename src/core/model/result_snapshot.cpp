/*
 * Picks a heading list by level and turns a snapshot's list sizes into the eight summary values
 * and their captioned rows, in the order SummaryValues declares its fields.
 */
#include "model/result_snapshot.h"

namespace pw
{

const GroupedList &ResultSnapshot::headings(int level) const
{
    // A function-local static, so the default case can return a reference that outlives the call;
    // level 0 or 5 lands here.
    static const GroupedList none;
    switch (level) {
    case 1:
        return h1Tags;
    case 2:
        return h2Tags;
    case 3:
        return h3Tags;
    case 4:
        return h4Tags;
    default:
        return none;
    }
}

SummaryValues SummaryOf(const ResultSnapshot &s)
{
    return {qint64(s.internalUrls.size()), qint64(s.foundLinks.size()), qint64(s.titles.size()),
            qint64(s.descriptions.size()), qint64(s.h1Tags.size()),     qint64(s.h2Tags.size()),
            qint64(s.h3Tags.size()),       qint64(s.h4Tags.size())};
}

std::array<SummaryRow, 8> SummaryRows(const SummaryValues &v)
{
    const auto row = [](const char *key, qint64 value) {
        // Values are plain QString::number with no grouping, so 12345 becomes "12345", unlike
        // FormatThousands.
        return SummaryRow{QString::fromLatin1(key), QString::number(value)};
    };
    return {row("Internal URLs", v.internalUrls),
            row("Links", v.links),
            row("Titles", v.titles),
            row("Descriptions", v.descriptions),
            row("H1 Tags", v.h1Tags),
            row("H2 Tags", v.h2Tags),
            row("H3 Tags", v.h3Tags),
            row("H4 Tags", v.h4Tags)};
}

} // namespace pw
