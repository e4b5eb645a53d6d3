#pragma once

#include <QString>
#include <QStringList>

namespace pw
{

// What the language window shows for an entry of its list.

// The translators of a language, one per line: for "English" the maker; otherwise the
// comma-separated names of the "INFO:Translated By" entry of languageName + ".lang.txt" in the
// folder, each trimmed. A file without that entry gives the line "INFO:Translated By"; a file
// that cannot be read gives no lines.
QStringList TranslatorLines(const QString &languageFolder, const QString &languageName);

// The flag image of a language entry ("de" for German, ...); "xx" for a name it does not know.
QString FlagImageName(const QString &languageName);

} // namespace pw
