#pragma once

#include <QString>

namespace pw
{

// The maker's name and the product's name: "Brenlow - Pagewarden".
QString BaseCaption();
// The caption of an open project: base + " - " + the project file's name, or "Untitled" for
// results no project file holds yet; an asterisk marks results not saved.
QString ProjectCaption(const QString &projectFile, bool unsaved);

} // namespace pw
