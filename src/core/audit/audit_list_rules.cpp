// The uniqueness rules over the grouped lists of the result views.
#include "audit/audit_line_builder.h"
#include "audit/audit_numbers.h"
#include "audit/audit_rules.h"
#include "results/result_texts.h"

namespace pw
{

namespace
{

void auditList(const std::vector<AuditCountedRow> &rows, const QString &head, bool testCaption,
               AuditLines &out)
{
    for (const AuditCountedRow &row : rows) {
        if (AuditInteger(row.count) <= 1)
            continue;
        if (testCaption && (row.caption.isEmpty() || row.caption == NotCheckedYetText()))
            continue;
        AuditLineBuilder().black(head).red(u'(' + row.caption + u')').endLine(out);
    }
}

} // namespace

void AuditUniqueness(const std::vector<AuditCountedRow> &titles,
                     const std::vector<AuditCountedRow> &descriptions,
                     const std::vector<AuditCountedRow> &h1Tags, AuditLines &out)
{
    auditList(titles, QStringLiteral("Title is not unique "), true, out);
    auditList(descriptions, QStringLiteral("Description is not unique "), true, out);
    auditList(h1Tags, QStringLiteral("H1 tag is not unique "), false, out);
}

} // namespace pw
