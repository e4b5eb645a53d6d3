#include "audit/audit_numbers.h"

namespace pw
{

qint64 AuditInteger(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

double AuditDecimal(const QString &text, QChar decimalSeparator)
{
    QString plain = text.trimmed();
    // Only the given separator counts as the decimal point.
    if (decimalSeparator != u'.') {
        if (plain.contains(u'.'))
            return 0;
        plain.replace(decimalSeparator, u'.');
    }
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? value : 0;
}

} // namespace pw
