#include "results/project_audit.h"

#include "audit/audit_rules.h"
#include "audit/audit_store_source.h"
#include "results/loaded_project.h"
#include "results/result_queries.h"

namespace pw
{

bool AuditOfProject(ProjectStore &store, AuditLines *lines, QString *error)
{
    InternalUrlList urls;
    CategoryList categories;
    GroupedList titles, descriptions, h1Tags;
    if (!RebuildRecordsFromProject(store, urls, categories, error) ||
        !QueryTitles(store, &titles, error) || !QueryDescriptions(store, &descriptions, error) ||
        !QueryHeadings(store, QStringLiteral("H1"), &h1Tags, error))
        return false;
    const std::vector<TInternalUrl> pages = urls.snapshot();
    AuditInputs inputs;
    inputs.pages = &pages;
    inputs.titles = &titles;
    inputs.descriptions = &descriptions;
    inputs.h1Tags = &h1Tags;
    inputs.storeRows = AuditRowsFromStore(store);
    AuditResult result = ProblemleriGoster(inputs);
    if (!result.errors.isEmpty()) {
        if (error)
            *error = result.errors.join(QLatin1Char('\n'));
        return false;
    }
    *lines = std::move(result.lines);
    return true;
}

} // namespace pw
