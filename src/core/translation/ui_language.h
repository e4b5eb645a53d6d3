#pragma once

#include <QLocale>

namespace pw
{

// The Windows user-interface language identifier that matches a locale, for the code table
// "LanguageCodes.csv" (1031 for German (Germany), 3082 for Spanish (Spain), ...). A locale
// whose country has no identifier of its own gets its language's main one; a language the
// table does not know gives 0, which no code table line names; the C locale counts as
// English (United States).
int windowsLanguageId(const QLocale &locale);

// windowsLanguageId of the user's interface language.
int userInterfaceLanguageId();

} // namespace pw
