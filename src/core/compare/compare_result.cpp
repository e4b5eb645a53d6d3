/*
 * Maps each CompareKind to its output name and window caption through one table indexed by the
 * enum's value, with the order checked at compile time. Also filters result rows by kind and
 * builds the comparison CSV, with the kind name as the first field of each line.
 */
#include "compare/compare_result.h"

#include "export/export_file.h"

namespace pw
{

namespace
{

struct KindNames {
    CompareKind kind;
    const char *name;
    const char *caption;
};

// Entries must follow CompareKind's order. A missing entry would be zero-filled, and its kind
// would then differ from its index, so the static_assert below fails.
constexpr std::array<KindNames, kCompareKindCount> kNames = {{
    {CompareKind::PageAdded, "page-added", "Pages added"},
    {CompareKind::PageRemoved, "page-removed", "Pages removed"},
    {CompareKind::StatusChanged, "status-changed", "Status codes changed"},
    {CompareKind::TitleChanged, "title-changed", "Titles changed"},
    {CompareKind::DescriptionChanged, "description-changed", "Descriptions changed"},
    {CompareKind::H1Changed, "h1-changed", "H1 tags changed"},
    {CompareKind::WordCountChanged, "word-count-changed", "Word counts changed"},
    {CompareKind::ContentHashChanged, "content-hash-changed", "Contents changed"},
    {CompareKind::IndexabilityChanged, "indexability-changed", "Indexability changed"},
    {CompareKind::DepthChanged, "depth-changed", "Crawl depths changed"},
    {CompareKind::AuditNew, "audit-new", "New audit messages"},
    {CompareKind::AuditGone, "audit-gone", "Audit messages gone"},
    {CompareKind::AuditKept, "audit-kept", "Audit messages kept"},
    {CompareKind::BrokenLinkNew, "broken-link-new", "New links to 4xx/5xx pages"},
    {CompareKind::BrokenLinkGone, "broken-link-gone", "Links to 4xx/5xx pages gone"},
}};

constexpr bool inKindOrder()
{
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (size_t(kNames[i].kind) != i)
            return false;
    }
    return true;
}
static_assert(inKindOrder(), "kNames is indexed by CompareKind");

} // namespace

// Scans every row on each call and copies the matches in their stored order.
std::vector<CompareRow> CompareResult::rowsOf(CompareKind kind) const
{
    std::vector<CompareRow> out;
    for (const CompareRow &row : rows) {
        if (row.kind == kind)
            out.push_back(row);
    }
    return out;
}

// kind indexes the table directly, so it must be one of the enumerators.
QString CompareKindName(CompareKind kind)
{
    return QString::fromLatin1(kNames[size_t(kind)].name);
}

const char *CompareKindCaption(CompareKind kind)
{
    return kNames[size_t(kind)].caption;
}

QByteArray CompareCsvBytes(const std::vector<CompareRow> &rows, QChar separator)
{
    std::vector<QStringList> lines;
    // Reserves one line per row plus one for the header.
    lines.reserve(rows.size() + 1);
    lines.push_back({"kind", "url", "old", "new", "detail"});
    for (const CompareRow &row : rows)
        lines.push_back(
            {CompareKindName(row.kind), row.url, row.oldValue, row.newValue, row.detail});
    return CsvFileBytes(lines, separator);
}

} // namespace pw
