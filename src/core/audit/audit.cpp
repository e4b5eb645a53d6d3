#include "audit/audit_rules.h"

namespace pw
{

QString NoIssuesText()
{
    return QStringLiteral("No issues have been found.");
}

AuditResult ProblemleriGoster(const AuditInputs &inputs)
{
    AuditResult result;
    AuditDuplicateContent(inputs.pages, result.lines);
    for (const TInternalUrl &page : inputs.pages)
        AuditPageRecord(page, inputs.decimalSeparator, result.lines);
    AuditUniqueness(inputs.titles, inputs.descriptions, inputs.h1Tags, result.lines);
    if (inputs.storeRows) {
        QString error;
        const bool ok = inputs.storeRows(
            [&](const AuditStoreRow &row) { AuditStoreRecord(row, result.lines); }, &error);
        if (!ok)
            result.errors << QStringLiteral("Exception raised with message: ") + error;
    }
    return result;
}

} // namespace pw
