/*
 * Runs the audit rules over an open project, from pages and grouped lists read fresh from the
 * store, as a load shows it.
 */
#include "results/project_audit.h"

#include "audit/audit_rules.h"
#include "audit/audit_store_source.h"
#include "results/result_queries.h"
#include "store/project_pages.h"

namespace pw
{

bool AuditOfProject(ProjectStore &store, AuditLines *lines, QString *error)
{
    // The page list as a load rebuilds it, without the categories the audit does not read.
    std::vector<TInternalUrl> pages;
    GroupedList titles, descriptions, h1Tags;
    // The reads stop at the first failure, and the lists after it stay unread.
    if (!ReadProjectPages(store, &pages, error) || !QueryTitles(store, &titles, error) ||
        !QueryDescriptions(store, &descriptions, error) ||
        !QueryHeadings(store, QStringLiteral("H1"), &h1Tags, error))
        return false;
    AuditInputs inputs;
    inputs.pages = &pages;
    inputs.titles = &titles;
    inputs.descriptions = &descriptions;
    inputs.h1Tags = &h1Tags;
    inputs.storeRows = AuditRowsFromStore(store);
    AuditResult result = ProblemleriGoster(inputs);
    // Errors from the rules count as failure too: they are joined one per line into error, and
    // lines is left as it was.
    if (!result.errors.isEmpty()) {
        if (error)
            *error = result.errors.join(QLatin1Char('\n'));
        return false;
    }
    *lines = std::move(result.lines);
    return true;
}

} // namespace pw
