#pragma once

#include <QString>
#include <QStringList>

namespace pw
{

// The folder "Languages" in the running program's data folder.
QString defaultLanguageFolder();

// Names of the files in folder whose name matches "*lang.txt" (letter case ignored, as the
// program's home platform does); folders are left out. Sorted by name, so the order does not
// depend on the file system.
QStringList ListLanguageFiles(const QString &folder);

// The shown name of a language file: its name up to the first ".lang.txt", so
// "German.lang.txt" is "German". A name without ".lang.txt" gives an empty text.
QString languageDisplayName(const QString &fileName);

// The lines of a language file, read as UTF-8 with a leading byte-order mark skipped.
// ok (when given) tells whether the file could be read.
QStringList readLanguageFile(const QString &path, bool *ok = nullptr);

// The language file that the code table "LanguageCodes.csv" names for a user-interface
// language identifier: the second field of the first line whose trimmed first field is the
// identifier in decimal. Empty when the table cannot be read or has no such line.
QString languageFileForCode(const QString &codeTablePath, int languageId);

} // namespace pw
