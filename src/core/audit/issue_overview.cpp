#include "audit/issue_overview.h"

#include <QSet>
#include <algorithm>
#include <array>

namespace pw
{

namespace
{

// What a line says beyond its head and its pages: the red value and the navy text.
QString detailOf(const AuditLine &line)
{
    QString detail;
    for (size_t i = 1; i < line.runs.size(); ++i) {
        const AuditRun &run = line.runs[i];
        if (run.color == AuditColor::Red || run.color == AuditColor::Navy)
            detail += run.text;
    }
    return detail.trimmed();
}

// The text a uniqueness message names: its red value without the parentheses around it.
QString sharedTextOf(const AuditLine &line)
{
    for (const AuditRun &run : line.runs) {
        if (run.color == AuditColor::Red)
            return run.text.mid(1, run.text.size() - 2);
    }
    return {};
}

struct RowBuilder {
    IssueRow row;
    QSet<QString> seen; // url + NUL + detail of the pages listed

    void add(const AuditLine &line)
    {
        ++row.count;
        const QString detail = detailOf(line);
        bool namesPage = false;
        for (const AuditRun &run : line.runs) {
            if (run.color != AuditColor::Blue)
                continue;
            namesPage = true;
            // Duplicate content repeats its line for every further copy; list each page once.
            const QString key = run.text + QChar(0) + detail;
            if (!seen.contains(key)) {
                seen.insert(key);
                row.pages.push_back({run.text, detail});
            }
        }
        if (!namesPage)
            row.sharedTexts << sharedTextOf(line);
    }
};

} // namespace

IssueRows IssueOverview(const AuditLines &lines)
{
    std::array<RowBuilder, kAuditKindCount> builders;
    for (const AuditLine &line : lines) {
        if (const auto kind = AuditKindOf(line))
            builders[size_t(*kind)].add(line);
    }
    IssueRows rows;
    for (const AuditKindInfo &info : AuditKinds()) {
        RowBuilder &builder = builders[size_t(info.kind)];
        if (builder.row.count == 0)
            continue;
        builder.row.kind = info.kind;
        builder.row.severity = info.severity;
        rows.push_back(std::move(builder.row));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const IssueRow &a, const IssueRow &b) {
        if (a.severity != b.severity)
            return a.severity < b.severity;
        return a.count > b.count;
    });
    return rows;
}

} // namespace pw
