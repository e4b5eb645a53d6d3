#pragma once

#include "audit/audit_kinds.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace pw
{

// One condition of the build gate: at most `allowed` findings of a kind.
struct GateRule {
    QString name; // "status-4xx", "missing-title", "title-is-very-long", ...
    qint64 allowed = 0;

    friend bool operator==(const GateRule &, const GateRule &) = default;
};

// Parses "RULE" or "RULE=N" (N a whole number from 0 up). Rule names are compared without case.
// False with the reason (naming the known rules) otherwise.
bool ParseGateRule(const QString &text, GateRule *rule, QString *error);

// The rules read from the pages themselves: status-4xx, status-5xx, no-answer, missing-title,
// duplicate-title.
const QStringList &GatePageRuleNames();
// The rule of an audit message kind: its issue name in small letters, words joined by "-"
// ("Title is very long" is "title-is-very-long").
QString GateAuditRuleName(AuditKind kind);
// The audit kind a rule names, if it names one.
std::optional<AuditKind> GateAuditKindOf(const QString &ruleName);
// Every rule name: the page rules, then one per audit kind in the audit's order.
QStringList GateRuleNames();

} // namespace pw
