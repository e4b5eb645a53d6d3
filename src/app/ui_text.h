#pragma once

#include "translation/translation.h"

#include <QString>

namespace pw
{

// The shown text of an English caption or message: its translation, or the text itself.
inline QString T(const char *english)
{
    return TranslateText(QString::fromUtf8(english));
}

// A translated text with "%s" replaced by value, as the status texts are built.
inline QString TFormat(const char *english, const QString &value)
{
    QString text = T(english);
    text.replace(QStringLiteral("%s"), value);
    return text;
}

} // namespace pw
