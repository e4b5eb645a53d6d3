#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace pw
{

// The size of a flag image in the language list.
constexpr QSize kFlagSize(24, 16);

// The flag image of a language list entry by its image name ("de", "fr", ... as
// FlagImageName gives it; "flag" for English, a plain flag standing for no one country).
// Simplified flags painted by the program; "xx" and any unknown name give a grey flag with a
// question mark.
QPixmap FlagImage(const QString &imageName);

} // namespace pw
