/*
 * Supplies the language window with the translator names and the flag image for a language entry.
 * The translator names come from the language file itself: it is read into a LanguageDictionary,
 * the translators entry is looked up like any other key, and its value is split on commas. English
 * has no file and is credited to companyName(). Flag names come from a fixed table of language
 * names.
 */
#include "translation/language_window_data.h"

#include "text/text_file.h"
#include "text/text_search.h"
#include "translation/language_dictionary.h"
#include "translation/language_files.h"
#include "translation/ui_texts.h"
#include "version.h"

#include <QDir>
#include <QHash>

namespace pw
{

QStringList TranslatorLines(const QString &languageFolder, const QString &languageName)
{
    // English is answered without reading any file.
    if (languageName == u"English")
        return {companyName()};

    bool read = false;
    const QString path = QDir(languageFolder).filePath(languageName + QStringLiteral(".lang.txt"));
    const LanguageDictionary file(readLanguageFile(path, &read));
    // An unreadable file gives no lines at all, unlike a readable file without the entry.
    if (!read)
        return {};
    // translate() returns the key itself when the entry is missing or empty, which is why such a
    // file yields the key as its one line; "Ann, Bob" becomes "Ann" and "Bob" after trimming.
    QStringList names = file.translate(QString::fromUtf16(kTranslatorsKey)).split(u',');
    for (QString &name : names)
        name = TrimBlanks(name);
    return names;
}

QString FlagImageName(const QString &languageName)
{
    static const QHash<QString, QString> flags = {
        {QStringLiteral("English"), QStringLiteral("flag")},
        {QStringLiteral("German"), QStringLiteral("de")},
        {QStringLiteral("French"), QStringLiteral("fr")},
        {QStringLiteral("Turkish"), QStringLiteral("tr")},
        {QStringLiteral("Albanian"), QStringLiteral("al")},
        {QStringLiteral("Arabic"), QStringLiteral("sa")},
        {QStringLiteral("Bulgarian"), QStringLiteral("bg")},
        {QStringLiteral("ChineseSimplified"), QStringLiteral("cn")},
        {QStringLiteral("ChineseTraditional"), QStringLiteral("tw")},
        {QStringLiteral("Vietnamese"), QStringLiteral("vi")},
        {QStringLiteral("Czech"), QStringLiteral("cz")},
        {QStringLiteral("Dutch"), QStringLiteral("nl")},
        {QStringLiteral("Finnish"), QStringLiteral("fi")},
        {QStringLiteral("Greek"), QStringLiteral("gr")},
        {QStringLiteral("Hebrew"), QStringLiteral("il")},
        {QStringLiteral("Hungarian"), QStringLiteral("hu")},
        {QStringLiteral("Italian"), QStringLiteral("it")},
        {QStringLiteral("Japanese"), QStringLiteral("jp")},
        {QStringLiteral("Korean"), QStringLiteral("kr")},
        {QStringLiteral("Ukrainian"), QStringLiteral("ua")},
        {QStringLiteral("Persian"), QStringLiteral("ir")},
        {QStringLiteral("Polish"), QStringLiteral("pl")},
        {QStringLiteral("PortugueseBrazil"), QStringLiteral("br")},
        {QStringLiteral("PortuguesePortugal"), QStringLiteral("pt")},
        {QStringLiteral("Romanian"), QStringLiteral("ro")},
        {QStringLiteral("Russian"), QStringLiteral("ru")},
        {QStringLiteral("Slovenian"), QStringLiteral("si")},
        {QStringLiteral("Spanish"), QStringLiteral("es")},
        {QStringLiteral("Swedish"), QStringLiteral("se")},
        {QStringLiteral("Slovak"), QStringLiteral("sk")},
    };
    // The lookup is exact and case-sensitive: "german" gets "xx".
    return flags.value(languageName, QStringLiteral("xx"));
}

} // namespace pw
