/*
 * Collects the findings for each gate rule from queries on the PAGES table or from audit lines,
 * then compares each rule's count with its allowance. CheckGate collects on the open project; when
 * a baseline is given, it opens that project read-only, audits it only if some audit rule is asked
 * for, and collects the same rules there. EvaluateGate then removes baseline findings by key. Keys
 * decide what counts as the same finding across crawls: the URL for page rules, the URL plus the
 * title for duplicate-title, and the message text for audit rules.
 */
#include "gate/gate_check.h"

#include "results/project_audit.h"
#include "store/project_store.h"

#include <algorithm>

namespace pw
{

namespace
{

struct PageRuleQuery {
    // The rule name as it appears in GatePageRuleNames and in parsed rules.
    const char *rule;
    const char *sql; // URL, then the detail; ordered by URL
};

// What the rules read: the stored status (-1 is the first HTTP stack's request without answer;
// the second stack records those as 404), and the titles of pages that answered 2xx, where the
// audit calls an empty title an error.
const PageRuleQuery kPageRules[] = {
    {"status-4xx",
     "SELECT URL, STATUSCODE FROM PAGES WHERE STATUSCODE BETWEEN 400 AND 499 ORDER BY URL;"},
    {"status-5xx",
     "SELECT URL, STATUSCODE FROM PAGES WHERE STATUSCODE BETWEEN 500 AND 599 ORDER BY URL;"},
    {"no-answer", "SELECT URL, STATUSCODE FROM PAGES WHERE STATUSCODE IS NOT NULL AND "
                  "STATUSCODE < 100 ORDER BY URL;"},
    {"missing-title", "SELECT URL, '' FROM PAGES WHERE STATUSCODE BETWEEN 200 AND 299 AND "
                      "(TITLE IS NULL OR TITLE = '') ORDER BY URL;"},
    {"duplicate-title",
     "SELECT URL, TITLE FROM PAGES WHERE TITLE IN (SELECT TITLE FROM PAGES WHERE TITLE <> '' "
     "GROUP BY TITLE HAVING COUNT(*) > 1) ORDER BY URL;"},
};

QString firstPageOf(const AuditLine &line)
{
    // The first blue run of the line is taken as its page. A line without one gives an empty URL.
    for (const AuditRun &run : line.runs) {
        if (run.color == AuditColor::Blue)
            return run.text;
    }
    return {};
}

bool collectPageRule(ProjectStore &store, const PageRuleQuery &query,
                     std::vector<GateOffender> *out, QString *error)
{
    // A page that still breaks the rule is the same finding whatever its status is now; a
    // duplicate title is the same while the page shares the same title.
    const bool keyedByTitle = QLatin1String(query.rule) == QLatin1String("duplicate-title");
    return store.forEachRow(
        QString::fromLatin1(query.sql), {},
        [&](const StoreCursor &row) {
            const QString url = row.text(0);
            const QString detail = row.text(1);
            // The NUL between URL and title keeps different pairs from joining into the same key.
            // A page whose shared title changes becomes a new finding.
            out->push_back({url, detail, keyedByTitle ? url + QChar(0) + detail : url});
            // Returning true keeps the row loop going.
            return true;
        },
        error);
}

} // namespace

bool CollectGateFindings(ProjectStore &store, const AuditLines &audit,
                         const std::vector<GateRule> &rules, GateFindings *findings, QString *error)
{
    findings->clear();
    for (const GateRule &rule : rules) {
        // A rule name given twice, such as "status-4xx" and "status-4xx=3", is collected once.
        // EvaluateGate still judges each entry.
        if (findings->contains(rule.name))
            continue;
        // operator[] creates an empty list, so each rule name has an entry even with no findings,
        // and the check above sees it next time.
        std::vector<GateOffender> &out = (*findings)[rule.name];
        // Audit rule names are tried first. One finding is recorded per matching line, keyed by
        // its text.
        if (const auto kind = GateAuditKindOf(rule.name)) {
            for (const AuditLine &line : audit) {
                if (AuditKindOf(line) == kind) {
                    const QString text = line.text();
                    out.push_back({firstPageOf(line), text, text});
                }
            }
            continue;
        }
        for (const PageRuleQuery &query : kPageRules) {
            // An unknown name matches no query and keeps its empty list.
            if (rule.name == QLatin1String(query.rule) &&
                !collectPageRule(store, query, &out, error))
                return false;
        }
    }
    return true;
}

bool GateOutcome::passed() const
{
    return failedRules().isEmpty();
}

QStringList GateOutcome::failedRules() const
{
    QStringList failed;
    for (const GateRuleOutcome &outcome : rules) {
        if (!outcome.passed())
            failed << outcome.rule.name;
    }
    return failed;
}

GateOutcome EvaluateGate(const std::vector<GateRule> &rules, const GateFindings &findings,
                         const GateFindings *baseline, const QString &baselineFile)
{
    GateOutcome outcome;
    outcome.baselineFile = baselineFile;
    for (const GateRule &rule : rules) {
        GateRuleOutcome result;
        result.rule = rule;
        // A rule missing from the findings gives an empty list.
        const std::vector<GateOffender> found = findings.value(rule.name);
        result.found = qsizetype(found.size());
        QHash<QString, int> known;
        if (baseline) {
            for (const GateOffender &old : baseline->value(rule.name))
                ++known[old.key];
        }
        for (const GateOffender &offender : found) {
            // Each current finding uses up one baseline occurrence of its key. With key K twice in
            // the baseline and three times now, only the third counts; keys not in the baseline
            // start at 0 and always count.
            int &left = known[offender.key];
            if (left > 0)
                --left;
            else
                result.counted.push_back(offender);
        }
        outcome.rules.push_back(std::move(result));
    }
    return outcome;
}

bool CheckGate(ProjectStore &store, const AuditLines &audit, const std::vector<GateRule> &rules,
               const QString &baselineFile, GateOutcome *outcome, QString *error)
{
    GateFindings findings;
    if (!CollectGateFindings(store, audit, rules, &findings, error))
        return false;
    if (baselineFile.isEmpty()) {
        *outcome = EvaluateGate(rules, findings);
        return true;
    }
    ProjectStore baselineStore;
    AuditLines baselineAudit;
    GateFindings baseline;
    QString reason;
    // This error is passed on as the store gives it, without the baseline prefix added below.
    if (!baselineStore.openReadOnly(baselineFile, error))
        return false;
    // The baseline's audit is only needed for the audit rules; it costs a load of the project.
    const bool auditRules = std::any_of(rules.begin(), rules.end(), [](const GateRule &rule) {
        return GateAuditKindOf(rule.name).has_value();
    });
    // Without audit rules the baseline audit stays empty, which no page rule reads. Both failures
    // report through reason under one message.
    if ((auditRules && !AuditOfProject(baselineStore, &baselineAudit, &reason)) ||
        !CollectGateFindings(baselineStore, baselineAudit, rules, &baseline, &reason)) {
        *error = QStringLiteral("cannot read the baseline %1: %2").arg(baselineFile, reason);
        return false;
    }
    *outcome = EvaluateGate(rules, findings, &baseline, baselineFile);
    return true;
}

} // namespace pw
