// The uniqueness rules over the grouped lists of the result views.
#include "audit/audit_line_builder.h"
#include "audit/audit_numbers.h"
#include "audit/audit_rules.h"
#include "model/result_texts.h"

namespace pw
{

namespace
{

void auditList(const GroupedList &rows, const QString &head, bool testCaption, AuditLines &out)
{
    const QString notChecked = NotCheckedYetText();
    for (const GroupedEntry &row : rows) {
        if (AuditInteger(row.occurrence) <= 1)
            continue;
        if (testCaption && (row.caption.isEmpty() || row.caption == notChecked))
            continue;
        AuditLineBuilder().black(head).red(u'(' + row.caption + u')').endLine(out);
    }
}

} // namespace

void AuditUniqueness(const GroupedList &titles, const GroupedList &descriptions,
                     const GroupedList &h1Tags, AuditLines &out)
{
    auditList(titles, QStringLiteral("Title is not unique "), true, out);
    auditList(descriptions, QStringLiteral("Description is not unique "), true, out);
    auditList(h1Tags, QStringLiteral("H1 tag is not unique "), false, out);
}

} // namespace pw
