// Checks the language files that ship beside the programs.
#include "translation/language_dictionary.h"
#include "translation/language_files.h"
#include "translation/translation.h"
#include "translation/ui_language.h"
#include "translation/ui_texts.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace pw;

namespace
{

// The four languages are listed in the order the folder listing is expected to return them.
const QString kShipped = QStringLiteral(PW_BIN_DIR "/Languages");
const QStringList kLanguages = {"French", "German", "Spanish", "Turkish"};

// A failed read is reported but still returns the dictionary, so the remaining checks go on and
// report every missing key.
LanguageDictionary shippedFile(const QString &language)
{
    bool read = false;
    LanguageDictionary file(
        readLanguageFile(QDir(kShipped).filePath(language + QStringLiteral(".lang.txt")), &read));
    EXPECT_TRUE(read) << language.toStdString();
    return file;
}

// Texts whose ends the program relies on: "..." marks a command that opens a window (and the
// Help menu appends "..." to a few keys itself), ":" a label, a blank a label followed by a
// number, "%s" the value put in.
QStringList endingProblems(const QString &key, const QString &text)
{
    // The endings are checked independently, so a key ending "..." also ends with "."; for example
    // a text ending in a single ellipsis character fails both.
    QStringList problems;
    for (const QString &mark : {QStringLiteral("..."), QStringLiteral(":"), QStringLiteral(" "),
                                QStringLiteral("?"), QStringLiteral("!"), QStringLiteral(".")}) {
        if (key.endsWith(mark) != text.endsWith(mark))
            problems << QStringLiteral("ending \"%1\"").arg(mark);
    }
    // The count of %s must match, so "Total URLs: %s" needs exactly one in each translation.
    if (key.count(QStringLiteral("%s")) != text.count(QStringLiteral("%s")))
        problems << QStringLiteral("placeholder %s");
    // Flags runs of white space or line breaks inside the text; blanks at either end are left to
    // the ending checks.
    if (text.trimmed() != text.trimmed().simplified())
        problems << QStringLiteral("inner white space");
    return problems;
}

} // namespace

TEST(ShippedLanguages, KeyListHasNoDuplicates)
{
    const QStringList &keys = translatableTexts();
    // A set drops duplicates, so equal sizes mean every key occurs once.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    // The keys that the crawl, status check and completion put on screen at run time.
    for (const char *key : {"Internal", "External", "Total URLs: %s", "Loading: %s", "Time: %s sec",
                            "No issues have been found.", "STOP"})
        EXPECT_TRUE(keys.contains(QString::fromUtf8(key))) << key;
}

TEST(ShippedLanguages, ListedInTheFolder)
{
    QStringList expected;
    for (const QString &language : kLanguages)
        expected << language + QStringLiteral(".lang.txt");
    EXPECT_EQ(ListLanguageFiles(kShipped), expected);
}

TEST(ShippedLanguages, EveryFileTranslatesEveryKey)
{
    const QStringList &keys = translatableTexts();
    const QSet<QString> known(keys.begin(), keys.end());
    // An entry line begins with "{key}", and the key stops at the first "}"; lines not starting
    // with "{" are skipped.
    static const QRegularExpression entry(QStringLiteral("^\\{([^}]*)\\}"));
    for (const QString &language : kLanguages) {
        SCOPED_TRACE(language.toStdString());
        const LanguageDictionary file = shippedFile(language);
        for (const QString &key : keys) {
            bool found = false;
            const QString text = file.translation(key, &found);
            EXPECT_TRUE(found && !text.isEmpty()) << "missing: " << key.toStdString();
            const QStringList problems = endingProblems(key, text);
            EXPECT_TRUE(problems.isEmpty()) << key.toStdString() << " -> " << text.toStdString()
                                            << ": " << problems.join(", ").toStdString();
        }
        // A misspelt key would silently leave its text English.
        QSet<QString> seen;
        for (const QString &line : file.lines()) {
            const QRegularExpressionMatch match = entry.match(line);
            if (!match.hasMatch())
                continue;
            const QString key = match.captured(1);
            // Besides the translatable keys, each file may hold the translators' entry, and the
            // check after the loop requires it.
            EXPECT_TRUE(known.contains(key) || key == QString::fromUtf16(kTranslatorsKey))
                << "unknown key: " << key.toStdString();
            EXPECT_FALSE(seen.contains(key)) << "second line for: " << key.toStdString();
            seen.insert(key);
        }
        EXPECT_TRUE(seen.contains(QString::fromUtf16(kTranslatorsKey)));
    }
}

// Each locale goes through windowsLanguageId. InitLanguage with no setting then picks the file
// from the code table. English and Italian have no file, so the name stays empty.
TEST(ShippedLanguages, ChosenForTheUsersLocale)
{
    const struct {
        const char *locale;
        const char *language;
    } cases[] = {
        {"de_DE", "German"},  {"de_AT", "German"},  {"de_CH", "German"},  {"fr_FR", "French"},
        {"fr_CA", "French"},  {"fr_BE", "French"},  {"es_ES", "Spanish"}, {"es_MX", "Spanish"},
        {"es_AR", "Spanish"}, {"es_US", "Spanish"}, {"tr_TR", "Turkish"}, {"en_US", ""},
        {"it_IT", ""},
    };
    for (const auto &c : cases) {
        InitLanguage(QString(), kShipped, windowsLanguageId(QLocale(QString::fromUtf8(c.locale))));
        EXPECT_EQ(CurrentLanguageName(), QString::fromUtf8(c.language)) << c.locale;
    }
    // 1031, the code de_DE maps to, loads the shipped German file, checked here through two real
    // translations.
    InitLanguage(QString(), kShipped, 1031);
    EXPECT_EQ(TranslateText(QStringLiteral("Check Status Codes")),
              QString::fromUtf8("Statuscodes prüfen"));
    EXPECT_EQ(TranslateText(QStringLiteral("Internal")), "Intern");
}
