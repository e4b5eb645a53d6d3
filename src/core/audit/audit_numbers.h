#pragma once

#include <QChar>
#include <QString>

namespace pw
{

// Decimal text as an integer; 0 for an empty or malformed text.
qint64 AuditInteger(const QString &text);

// A load time such as "2.1" or "2,1", whichever decimal mark it was written with; 0 for an empty
// or malformed text.
double AuditDecimal(const QString &text);

} // namespace pw
