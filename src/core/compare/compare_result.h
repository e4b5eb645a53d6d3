#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace pw
{

// What changed between two crawls of a site, kind by kind, in the order a comparison lists them.
enum class CompareKind {
    PageAdded,
    PageRemoved,
    StatusChanged,
    TitleChanged,
    DescriptionChanged,
    H1Changed,
    WordCountChanged,
    ContentHashChanged,
    IndexabilityChanged,
    DepthChanged,
    AuditNew,
    AuditGone,
    AuditKept,
    BrokenLinkNew,
    BrokenLinkGone, // keep last: the count below follows it
};
inline constexpr int kCompareKindCount = int(CompareKind::BrokenLinkGone) + 1;

// One difference. url is the page it concerns (for a link its source page, for an audit
// message the first page the message names, if any); old and new are the two values; detail
// says more: the change of a word count ("+12"), a link's target, an audit message's text.
struct CompareRow {
    CompareKind kind = CompareKind::PageAdded;
    QString url;
    QString oldValue;
    QString newValue;
    QString detail;

    friend bool operator==(const CompareRow &, const CompareRow &) = default;
};

struct CompareResult {
    // Grouped by kind in the order of CompareKind; within a kind by URL (audit messages in the
    // audit's order).
    std::vector<CompareRow> rows;
    std::array<qsizetype, kCompareKindCount> counts{};
    // Whether both projects store an indexability verdict per page; without one that kind
    // stays empty and says nothing.
    bool indexabilityCompared = false;

    std::vector<CompareRow> rowsOf(CompareKind kind) const;
};

// "page-added", "title-changed", ...: the kind's name in the command line's output and the CSV.
QString CompareKindName(CompareKind kind);
// "Pages added", "Titles changed", ...: its caption in the window (English; translated there).
const char *CompareKindCaption(CompareKind kind);

// The CSV file of the rows: a header line (kind, url, old, new, detail), then one line per row,
// fields quoted where they hold the separator, a quote or a line break; UTF-8, CR LF.
QByteArray CompareCsvBytes(const std::vector<CompareRow> &rows, QChar separator);

} // namespace pw
