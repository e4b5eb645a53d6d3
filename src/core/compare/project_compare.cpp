/*
 * Runs a whole comparison. Both files are opened on one attached connection. Four async tasks (two
 * audits and two broken-link reads, one per file) then run on their own stores while the page and
 * indexability SQL runs. All four results are waited for, failures are reported in a fixed order,
 * and the link and audit rows are added. Finally the rows are stably sorted by kind and counted
 * per kind.
 */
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

// Carries one audit's success, lines and error text back from its thread.
struct AuditOutcome {
    bool ok = false;
    AuditLines lines;
    QString error;
};

struct LinksOutcome {
    bool ok = false;
    BrokenLinks links;
    QString error;
};

LinksOutcome brokenLinksOf(const QString &file, const std::atomic<bool> *cancel)
{
    LinksOutcome outcome;
    // cancel goes through to the link reader, so an interruption can end this step early.
    outcome.ok = ReadBrokenLinks(file, &outcome.links, &outcome.error, cancel);
    if (!outcome.ok)
        outcome.error = QStringLiteral("cannot read the links of %1: %2").arg(file, outcome.error);
    return outcome;
}

AuditOutcome auditOf(const QString &file)
{
    AuditOutcome outcome;
    ProjectStore store;
    outcome.ok = store.openReadOnly(file, &outcome.error) &&
                 AuditOfProject(store, &outcome.lines, &outcome.error);
    // An error beginning "cannot open project" is passed on as it is; any other error gets the
    // file name in front.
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
    // The files are known to be projects now. Their audits and their broken links are read on
    // threads of their own while SQL compares the pages.
    auto oldAudit = std::async(std::launch::async, auditOf, oldFile);
    auto newAudit = std::async(std::launch::async, auditOf, newFile);
    auto oldLinks = std::async(std::launch::async, brokenLinksOf, oldFile, cancel);
    auto newLinks = std::async(std::launch::async, brokenLinksOf, newFile, cancel);

    std::vector<CompareRow> &rows = result->rows;
    // Short-circuits: if ComparePages fails, CompareIndexability is not run.
    const bool compared =
        ComparePages(projects, &rows, error) &&
        CompareIndexability(projects, &rows, &result->indexabilityCompared, error);
    // All four futures are collected before any failure returns. The error reported is the SQL one
    // first, then old or new links, then old or new audits.
    const LinksOutcome linksBefore = oldLinks.get();
    const LinksOutcome linksAfter = newLinks.get();
    const AuditOutcome before = oldAudit.get();
    const AuditOutcome after = newAudit.get();
    if (!compared)
        return false;
    for (const auto *links : {&linksBefore, &linksAfter}) {
        if (!links->ok) {
            *error = links->error;
            return false;
        }
    }
    for (const AuditOutcome *audit : {&before, &after}) {
        if (!audit->ok) {
            *error = audit->error;
            return false;
        }
    }
    // Checked once, after every task has finished, before the last rows are built.
    if (cancel && cancel->load()) {
        *error = QStringLiteral("interrupted");
        return false;
    }
    CompareBrokenLinks(projects, linksBefore.links, linksAfter.links, &rows);
    CompareAuditLines(before.lines, after.lines, &rows);
    // Rows arrive as page kinds, then indexability, links and audits. The stable sort groups them
    // in CompareKind order and keeps each kind's URL or audit order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CompareRow &a, const CompareRow &b) { return a.kind < b.kind; });
    for (const CompareRow &row : rows)
        ++result->counts[size_t(row.kind)];
    return true;
}

} // namespace pw
