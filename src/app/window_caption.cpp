/*
 * Builds window captions from the maker and product names, adding the project file's name (or the
 * translated "Untitled") and an unsaved mark.
 */
#include "window_caption.h"

#include "translation/translation.h"
#include "version.h"

namespace pw
{

QString BaseCaption()
{
    return companyName() + QStringLiteral(" - ") + productName();
}

QString ProjectCaption(const QString &projectFile, bool unsaved)
{
    const QString name =
        projectFile.isEmpty() ? TranslateText(QStringLiteral("Untitled")) : projectFile;
    return BaseCaption() + QStringLiteral(" - ") + name +
           (unsaved ? QStringLiteral(" *") : QString());
}

} // namespace pw
