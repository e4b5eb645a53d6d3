#pragma once

#include <QString>

namespace pw
{

// Build-time stand-ins for the program's version resource.
inline QString companyName()
{
    return QStringLiteral("Brenlow");
}
inline QString productName()
{
    return QStringLiteral("Pagewarden");
}
inline QString productVersion()
{
    return QStringLiteral(PAGEWARDEN_VERSION);
}

// The libraries the program runs on, with the versions loaded at run time: one "name version"
// per line, for the About box.
QString LibraryVersions();

} // namespace pw
