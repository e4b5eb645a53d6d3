/*
 * Runs the whole audit in a fixed order, appending every message to one list. Duplicate content
 * comes first, then each page's own rules, then the uniqueness lists, then the rows from the
 * store, the page signals and the redirect chains. A null page list or grouped list is read as
 * empty. A missing row source is skipped, and one that reports failure adds its error text while
 * the later sources still run.
 */
#include "audit/audit_rules.h"
#include "store/store_files.h"

namespace pw
{

QString NoIssuesText()
{
    return QStringLiteral("No issues have been found.");
}

AuditResult ProblemleriGoster(const AuditInputs &inputs)
{
    // Static empty lists give the references below something to bind to when an input pointer is
    // null.
    static const std::vector<TInternalUrl> noPages;
    static const GroupedList noRows;
    const auto &pages = inputs.pages ? *inputs.pages : noPages;
    AuditResult result;
    AuditDuplicateContent(pages, result.lines);
    for (const TInternalUrl &page : pages)
        AuditPageRecord(page, result.lines);
    AuditUniqueness(inputs.titles ? *inputs.titles : noRows,
                    inputs.descriptions ? *inputs.descriptions : noRows,
                    inputs.h1Tags ? *inputs.h1Tags : noRows, result.lines);
    if (inputs.storeRows) {
        QString error;
        const bool ok = inputs.storeRows(
            [&](const AuditStoreRow &row) { AuditStoreRecord(row, result.lines); }, &error);
        if (!ok)
            result.errors << StatementErrorMessage(error);
    }
    if (inputs.signalRows) {
        QString error;
        const bool ok = inputs.signalRows(
            [&](const AuditSignalRow &row) {
                AuditSignalRecord(row, inputs.slowResponseMs, result.lines);
            },
            &error);
        if (!ok)
            result.errors << StatementErrorMessage(error);
    }
    if (inputs.chainRows) {
        QString error;
        const bool ok = inputs.chainRows(
            [&](const AuditChainRow &row) { AuditChainRecord(row, result.lines); }, &error);
        if (!ok)
            result.errors << StatementErrorMessage(error);
    }
    return result;
}

} // namespace pw
