#pragma once

#include "audit/audit_message.h"
#include "gate/gate_rule.h"

#include <QHash>
#include <QString>
#include <vector>

namespace pw
{

class ProjectStore;

// One finding behind a rule: the page (empty for an audit message that names a text, not a
// page), what is wrong with it, and what makes it the same finding in another crawl.
struct GateOffender {
    QString url;
    QString detail;
    QString key;

    friend bool operator==(const GateOffender &, const GateOffender &) = default;
};

// The findings of a project per rule name, in URL order (audit messages in the audit's order).
using GateFindings = QHash<QString, std::vector<GateOffender>>;

// The findings of the rules on a project: the page rules from its PAGES table, the audit rules
// from its audit messages (one finding per message). False with the store's error text when a
// query fails.
bool CollectGateFindings(ProjectStore &store, const AuditLines &audit,
                         const std::vector<GateRule> &rules, GateFindings *findings,
                         QString *error);

struct GateRuleOutcome {
    GateRule rule;
    qsizetype found = 0; // findings in the project
    // The findings that count against the rule: all of them, or with a baseline those the
    // baseline does not have (a finding that repeats counts as often as it is new).
    std::vector<GateOffender> counted;

    bool passed() const { return qint64(counted.size()) <= rule.allowed; }
};

struct GateOutcome {
    std::vector<GateRuleOutcome> rules; // in the order given
    QString baselineFile;               // empty: no baseline

    bool passed() const;
    QStringList failedRules() const;
};

// Each rule against the findings, less what the baseline's findings already had.
GateOutcome EvaluateGate(const std::vector<GateRule> &rules, const GateFindings &findings,
                         const GateFindings *baseline = nullptr, const QString &baselineFile = {});

// The gate on an open project with its audit; with a baselineFile, that project is opened only
// for reading, audited, and its findings subtracted. False with a message when the baseline
// cannot be read or a query fails.
bool CheckGate(ProjectStore &store, const AuditLines &audit, const std::vector<GateRule> &rules,
               const QString &baselineFile, GateOutcome *outcome, QString *error);

} // namespace pw
