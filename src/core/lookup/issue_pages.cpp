#include "lookup/issue_pages.h"

#include "lookup/detail_lookup.h"

#include <QSet>
#include <optional>

namespace pw
{

namespace
{

// The look-up that finds the pages carrying a text the uniqueness rule of that kind reported.
std::optional<DetailKind> PagesOfText(AuditKind kind)
{
    switch (kind) {
    case AuditKind::TitleNotUnique:
        return DetailKind::TitlePages;
    case AuditKind::DescriptionNotUnique:
        return DetailKind::DescriptionPages;
    case AuditKind::H1NotUnique:
        return DetailKind::H1Pages;
    default:
        return std::nullopt;
    }
}

} // namespace

IssuePagesFound LookUpIssuePages(ProjectStore &store, const IssueRow &row)
{
    IssuePagesFound found;
    found.pages = row.pages;
    const std::optional<DetailKind> lookup = PagesOfText(row.kind);
    if (!lookup || row.sharedTexts.isEmpty())
        return found;
    // An H1 text that occurs twice on one page finds that page twice.
    QSet<QString> seen;
    for (const IssuePage &page : found.pages)
        seen.insert(page.url + QChar(0) + page.detail);
    for (const QString &text : row.sharedTexts) {
        DetailRows rows = LookUpDetail(store, *lookup, text);
        if (!rows.ok) {
            found.ok = false;
            found.error = rows.error;
            return found;
        }
        for (const QStringList &columns : rows.rows) {
            const QString url = columns.value(0);
            if (!seen.contains(url + QChar(0) + text)) {
                seen.insert(url + QChar(0) + text);
                found.pages.push_back({url, text});
            }
        }
    }
    return found;
}

} // namespace pw
