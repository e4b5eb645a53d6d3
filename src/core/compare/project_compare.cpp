#include "compare/project_compare.h"

#include "compare/attached_projects.h"
#include "compare/compare_steps.h"
#include "results/project_audit.h"
#include "store/project_store.h"

#include <algorithm>
#include <future>

namespace pw
{

namespace
{

struct AuditOutcome {
    bool ok = false;
    AuditLines lines;
    QString error;
};

AuditOutcome auditOf(const QString &file)
{
    AuditOutcome outcome;
    ProjectStore store;
    outcome.ok = store.openReadOnly(file, &outcome.error) &&
                 AuditOfProject(store, &outcome.lines, &outcome.error);
    if (!outcome.ok && !outcome.error.startsWith(QLatin1String("cannot open project")))
        outcome.error = QStringLiteral("cannot audit %1: %2").arg(file, outcome.error);
    return outcome;
}

} // namespace

bool CompareProjects(const QString &oldFile, const QString &newFile, CompareResult *result,
                     QString *error, const std::atomic<bool> *cancel)
{
    *result = CompareResult();
    AttachedProjects projects;
    if (!projects.open(oldFile, newFile, error, cancel))
        return false;
    // The files are known to be projects now; their audits run while SQL compares the rest.
    auto oldAudit = std::async(std::launch::async, auditOf, oldFile);
    auto newAudit = std::async(std::launch::async, auditOf, newFile);

    std::vector<CompareRow> &rows = result->rows;
    const bool compared =
        ComparePages(projects, &rows, error) &&
        CompareIndexability(projects, &rows, &result->indexabilityCompared, error) &&
        CompareBrokenLinks(projects, &rows, error);
    const AuditOutcome before = oldAudit.get();
    const AuditOutcome after = newAudit.get();
    if (!compared)
        return false;
    for (const AuditOutcome *audit : {&before, &after}) {
        if (!audit->ok) {
            *error = audit->error;
            return false;
        }
    }
    if (cancel && cancel->load()) {
        *error = QStringLiteral("interrupted");
        return false;
    }
    CompareAuditLines(before.lines, after.lines, &rows);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CompareRow &a, const CompareRow &b) { return a.kind < b.kind; });
    for (const CompareRow &row : rows)
        ++result->counts[size_t(row.kind)];
    return true;
}

} // namespace pw
