// The uniqueness rules over the grouped lists of the result views.
#include "audit/audit_line_builder.h"
#include "audit/audit_numbers.h"
#include "audit/audit_rules.h"
#include "model/result_texts.h"

namespace pw
{

namespace
{

void auditList(const GroupedList &rows, AuditKind kind, bool testCaption, AuditLines &out)
{
    const QString notChecked = NotCheckedYetText();
    for (size_t row = 0; row < rows.size(); ++row) {
        // Most texts are unique: their captions are not made.
        if (AuditInteger(rows.occurrence(row)) <= 1)
            continue;
        const QString caption = rows.caption(row);
        if (testCaption && (caption.isEmpty() || caption == notChecked))
            continue;
        AuditLineBuilder(kind).red(u'(' + caption + u')').endLine(out);
    }
}

} // namespace

void AuditUniqueness(const GroupedList &titles, const GroupedList &descriptions,
                     const GroupedList &h1Tags, AuditLines &out)
{
    auditList(titles, AuditKind::TitleNotUnique, true, out);
    auditList(descriptions, AuditKind::DescriptionNotUnique, true, out);
    auditList(h1Tags, AuditKind::H1NotUnique, false, out);
}

} // namespace pw
