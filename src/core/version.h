#pragma once

#include <QString>

namespace pw {

// Build-time stand-ins for the program's version resource.
inline QString companyName() { return QStringLiteral("Brenlow"); }
inline QString productName() { return QStringLiteral("Pagewarden"); }
inline QString productVersion() { return QStringLiteral(PAGEWARDEN_VERSION); }

} // namespace pw
