#include "window_caption.h"

#include "version.h"

namespace pw
{

QString BaseCaption()
{
    return companyName() + QStringLiteral(" - ") + productName();
}

QString DatabaseCaption(const QString &workingFile, bool inMemory)
{
    const QString where = inMemory ? QStringLiteral("memory") : workingFile;
    return BaseCaption() + QStringLiteral(" (Database: ") + where + QLatin1Char(')');
}

} // namespace pw
