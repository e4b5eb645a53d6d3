/*
 * Formats issue rows as a table of fixed-width columns, one row per line.
 */
#include "issues_table.h"

#include <algorithm>

namespace pw::cli
{

QString IssuesTable(const IssueRows &rows)
{
    const QString countHeader = QStringLiteral("count");
    // The count column is as wide as its header or the longest count, whichever is wider. Counts 7
    // and 123456 give a width of 6, while counts all under 100000 keep the header's width of 5.
    qsizetype countWidth = countHeader.size();
    for (const IssueRow &row : rows)
        countWidth = std::max(countWidth, QString::number(row.count).size());
    // The header's "severity", the longest word of the column, and two blanks.
    constexpr qsizetype kSeverityWidth = 10;
    QString text = QStringLiteral("severity").leftJustified(kSeverityWidth) +
                   countHeader.rightJustified(countWidth) + QLatin1String("  issue\n");
    // With no rows only the header line is returned.
    for (const IssueRow &row : rows)
        text += SeverityName(row.severity).toLower().leftJustified(kSeverityWidth) +
                QString::number(row.count).rightJustified(countWidth) + QLatin1String("  ") +
                AuditIssueName(row.kind) + u'\n';
    return text;
}

} // namespace pw::cli
