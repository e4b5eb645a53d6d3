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

QStringList textsOf(const AuditLines &lines)
{
    QStringList texts;
    texts.reserve(qsizetype(lines.size()));
    for (const AuditLine &line : lines)
        texts << line.text();
    return texts;
}

QHash<QString, int> countTexts(const QStringList &texts)
{
    QHash<QString, int> counts;
    counts.reserve(texts.size());
    for (const QString &text : texts)
        ++counts[text];
    return counts;
}

} // namespace

void CompareAuditLines(const AuditLines &oldLines, const AuditLines &newLines,
                       std::vector<CompareRow> *rows)
{
    // A message is the same message when its whole text is: a title that grew from 61 to 70
    // characters has a new message and an old one gone. Repeats pair off one by one.
    const QStringList oldTexts = textsOf(oldLines);
    const QStringList newTexts = textsOf(newLines);
    QHash<QString, int> unmatchedOld = countTexts(oldTexts);
    std::vector<CompareRow> kept, added, gone;
    kept.reserve(newLines.size());
    for (size_t i = 0; i < newLines.size(); ++i) {
        const QString &text = newTexts[qsizetype(i)];
        const auto left = unmatchedOld.find(text);
        const bool matched = left != unmatchedOld.end() && *left > 0;
        if (matched)
            --*left;
        (matched ? kept : added)
            .push_back({matched ? CompareKind::AuditKept : CompareKind::AuditNew,
                        firstPageOf(newLines[i]),
                        {},
                        {},
                        text});
    }
    QHash<QString, int> unmatchedNew = countTexts(newTexts);
    for (size_t i = 0; i < oldLines.size(); ++i) {
        const QString &text = oldTexts[qsizetype(i)];
        const auto left = unmatchedNew.find(text);
        if (left != unmatchedNew.end() && *left > 0) {
            --*left;
            continue;
        }
        gone.push_back({CompareKind::AuditGone, firstPageOf(oldLines[i]), {}, {}, text});
    }
    rows->reserve(rows->size() + added.size() + gone.size() + kept.size());
    for (auto *list : {&added, &gone, &kept})
        rows->insert(rows->end(), std::make_move_iterator(list->begin()),
                     std::make_move_iterator(list->end()));
}

} // namespace pw
