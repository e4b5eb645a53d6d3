#include "compare/compare_steps.h"

#include <QHash>

namespace pw
{

namespace
{

// The first page a message names (its blue run), if any: uniqueness messages name a text.
QString firstPageOf(const AuditLine &line)
{
    for (const AuditRun &run : line.runs) {
        if (run.color == AuditColor::Blue)
            return run.text;
    }
    return {};
}

QHash<QString, int> countTexts(const AuditLines &lines)
{
    QHash<QString, int> counts;
    for (const AuditLine &line : lines)
        ++counts[line.text()];
    return counts;
}

} // namespace

void CompareAuditLines(const AuditLines &oldLines, const AuditLines &newLines,
                       std::vector<CompareRow> *rows)
{
    // A message is the same message when its whole text is: a title that grew from 61 to 70
    // characters has a new message and an old one gone. Repeats pair off one by one.
    QHash<QString, int> unmatchedOld = countTexts(oldLines);
    std::vector<CompareRow> kept, added, gone;
    for (const AuditLine &line : newLines) {
        const QString text = line.text();
        int &left = unmatchedOld[text];
        const bool matched = left > 0;
        if (matched)
            --left;
        (matched ? kept : added)
            .push_back({matched ? CompareKind::AuditKept : CompareKind::AuditNew,
                        firstPageOf(line),
                        {},
                        {},
                        text});
    }
    QHash<QString, int> unmatchedNew = countTexts(newLines);
    for (const AuditLine &line : oldLines) {
        const QString text = line.text();
        int &left = unmatchedNew[text];
        if (left > 0) {
            --left;
            continue;
        }
        gone.push_back({CompareKind::AuditGone, firstPageOf(line), {}, {}, text});
    }
    for (auto *list : {&added, &gone, &kept})
        rows->insert(rows->end(), std::make_move_iterator(list->begin()),
                     std::make_move_iterator(list->end()));
}

} // namespace pw
