#pragma once

#include "audit/issue_overview.h"
#include "gate/gate_check.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace pw
{

enum class GateFormat { Json, JUnit };

// "json" or "junit", in any case.
std::optional<GateFormat> ParseGateFormat(const QString &text);

// The gate's result for CI systems, UTF-8: the issues overview of the project, each rule with
// its counts and the findings that count against it, and the rules that failed.
//
// JSON: {"passed", "baseline" (null without one), "failed": [rule...], "issues": [{"severity",
// "count", "issue"}...], "rules": [{"rule", "allowed", "found", "counted", "passed",
// "offenders": [{"url", "detail"}...]}...]}.
QByteArray GateJson(const GateOutcome &outcome, const IssueRows &issues);
// JUnit XML: one <testsuite> of one <testcase> per rule, a failed rule with a <failure> that
// lists its offenders one per line; the issues overview as the suite's properties.
QByteArray GateJUnit(const GateOutcome &outcome, const IssueRows &issues);

QByteArray GateReportBytes(GateFormat format, const GateOutcome &outcome, const IssueRows &issues);

} // namespace pw
