#pragma once

#include <QString>
#include <QStringList>

namespace pw
{

// The program's language, chosen once at start-up. Every window passes its English texts
// through TranslateText when it is created; the language is fixed for the life of the process.

// Loads the language file: the one named by the "LanguageFile" setting, or, when the setting
// is blank, the one that "LanguageCodes.csv" names for the user's interface language. Without
// the folder, the file or a matching table line the interface stays English; nothing is
// reported. Uses the folder "Languages" beside the program and the system locale.
void InitLanguage(const QString &languageFileSetting);

// The same with the language folder and the user-interface language identifier (a Windows
// language identifier, such as 1031 for German (Germany)) given.
void InitLanguage(const QString &languageFileSetting, const QString &languageFolder,
                  int uiLanguageId);

// The translation of an English text, or the text itself when there is none.
QString TranslateText(const QString &english);

// For the language window: the language folder, the language files found in it by the last
// InitLanguage, the shown name of the loaded language (empty for English) and the loaded
// file's full path (empty when none was loaded).
QString LanguageFolder();
QStringList LanguageFiles();
QString CurrentLanguageName();
QString CurrentLanguageFile();

} // namespace pw
