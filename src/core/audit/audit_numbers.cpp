#include "audit/audit_numbers.h"

namespace pw
{

qint64 AuditInteger(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

double AuditDecimal(const QString &text)
{
    QString plain = text.trimmed();
    // Projects crawled under a decimal-comma locale hold "2,1"; a text with both marks stays
    // malformed.
    plain.replace(u',', u'.');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? value : 0;
}

} // namespace pw
