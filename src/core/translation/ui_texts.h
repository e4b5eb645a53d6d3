#pragma once

#include <QStringList>

namespace pw
{

// Every English text that the program passes through TranslateText: window captions, menu
// items, buttons, tab names, column headers, status texts and message texts. Each language
// file is expected to translate all of them. Audit messages, export file contents, report
// page texts, file dialog filters (except the report's) and the page analyzer stay English
// and are not listed.
const QStringList &translatableTexts();

// The entry of a language file whose translation names its translators, comma-separated.
inline constexpr char16_t kTranslatorsKey[] = u"INFO:Translated By";

} // namespace pw
