/*
 * Tests the language support in layers. LanguageDictionary's lookup on lines comes first. Then the
 * listing of language files and the parsing of the code table. Then InitLanguage, which combines
 * the setting, the folder and the code table into the current language that TranslateText,
 * CurrentLanguageName, CurrentLanguageFile and LanguageFiles read back. Then the mapping of
 * locales to Windows language ids, and the translator lines and flag names of the language window.
 * InitLanguage keeps process-wide state, so each test calls it first and every call replaces the
 * previous one.
 */
#include "translation/language_dictionary.h"
#include "translation/language_files.h"
#include "translation/language_window_data.h"
#include "translation/translation.h"
#include "translation/ui_language.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pw;

namespace
{

// Holds German.lang.txt, xlang.txt, a code table and translator entries, which the InitLanguage
// and window tests rely on.
const QString kFixtures = QStringLiteral(PW_TEST_DATA_DIR "/languages");

// ASSERT_TRUE here only returns from this helper, so a failed open marks the test failed while the
// caller continues.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

} // namespace

TEST(LanguageDictionary, LookupRules)
{
    // The first line holds a key only after other text, so it is a comment and never matches.
    const LanguageDictionary dictionary({
        QStringLiteral("comment line {File}Kommentar"),
        QStringLiteral("{Copy URL}X"),
        QStringLiteral("{File}Datei"),
        QStringLiteral("{File}Second"),
        QStringLiteral("{Help} Hilfe "),
        QStringLiteral("{Exit}"),
        QStringLiteral("{exit}beenden"),
        QStringLiteral("{a}b}c"),
    });
    const struct {
        const char *key;
        const char *expected;
    } cases[] = {
        {"File", "Datei"},      // the first of two lines wins; a comment never matches
        {"Copy", "Copy"},       // "{Copy URL}" is not the key "Copy"
        {"Help", " Hilfe "},    // the translation is not trimmed
        {"Exit", "Exit"},       // an empty translation leaves the English text
        {"EXIT", "EXIT"},       // keys compare with case
        {"a", "b}c"},           // everything after the key's "}"
        {"a}b", "c"},           // a key may itself hold "}"
        {"Missing", "Missing"}, // no line
        {"", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(dictionary.translate(QString::fromUtf8(c.key)), QString::fromUtf8(c.expected))
            << "key: " << c.key;
    }
}

TEST(LanguageFiles, ListsMatchingFilesWithTheirNames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Regular files whose names end in ".lang.txt" in any case are listed, "xlang.txt" included;
    // the ".bak" file, the plain text file and the folder are not.
    for (const char *name :
         {"German.lang.txt", "Zulu.LANG.TXT", "xlang.txt", "notes.txt", "Dutch.lang.txt.bak"})
        writeFile(dir.filePath(QString::fromUtf8(name)), "{File}x\n");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Folder.lang.txt")));

    const QStringList files = ListLanguageFiles(dir.path());
    EXPECT_EQ(files, QStringList({"German.lang.txt", "Zulu.LANG.TXT", "xlang.txt"}));
    EXPECT_EQ(languageDisplayName(QStringLiteral("German.lang.txt")), "German");
    EXPECT_EQ(languageDisplayName(QStringLiteral("Pt.lang.txt.lang.txt")), "Pt");
    // "xlang.txt" has nothing before ".lang.txt" and Zulu's upper-case suffix is not stripped, so
    // both give an empty display name although both are listed.
    EXPECT_EQ(languageDisplayName(QStringLiteral("xlang.txt")), "");
    EXPECT_EQ(languageDisplayName(QStringLiteral("Zulu.LANG.TXT")), "");
    EXPECT_TRUE(ListLanguageFiles(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

TEST(LanguageFiles, CodeTableLines)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString table = dir.filePath(QStringLiteral("LanguageCodes.csv"));
    // Windows-1252 without a byte-order mark: "é" is the single byte E9.
    writeFile(table, "no comma here\r\n"
                     "01031,Wrong.lang.txt\r\n"
                     " 1031 ,\tGerman.lang.txt \r\n"
                     "1031,Later.lang.txt\r\n"
                     "1036,Fran\xE7"
                     "ais.lang.txt\n"
                     "3082,Spanish.lang.txt,extra\r"
                     "1055\n");
    // Each line splits at its first comma and both sides are trimmed. The code compares as text,
    // so "01031" does not match 1031. Lines without a comma are skipped, and the first line for a
    // code wins over "Later".
    EXPECT_EQ(languageFileForCode(table, 1031), "German.lang.txt");
    // Without a byte-order mark the bytes are read as Windows-1252, so E7 becomes ç.
    EXPECT_EQ(languageFileForCode(table, 1036), QString::fromUtf8("Français.lang.txt"));
    // Lines end at "\r\n", "\n" or a lone "\r", and the file name keeps everything after the first
    // comma.
    EXPECT_EQ(languageFileForCode(table, 3082), "Spanish.lang.txt,extra");
    // "1055" has no comma, so it names no file.
    EXPECT_EQ(languageFileForCode(table, 1055), "");
    EXPECT_EQ(languageFileForCode(table, 1033), "");
    EXPECT_EQ(languageFileForCode(dir.filePath(QStringLiteral("none.csv")), 1031), "");

    // A byte-order mark decides the encoding instead.
    writeFile(table, "\xEF\xBB\xBF"
                     "1036,Fran\xC3\xA7"
                     "ais.lang.txt\r\n");
    EXPECT_EQ(languageFileForCode(table, 1036), QString::fromUtf8("Français.lang.txt"));
}

TEST(InitLanguage, SettingNamesTheFile)
{
    // The setting names a file in the folder directly, so code 1033 plays no part.
    InitLanguage(QStringLiteral("German.lang.txt"), kFixtures, 1033);
    EXPECT_EQ(TranslateText(QStringLiteral("File")), "Datei");
    EXPECT_EQ(TranslateText(QStringLiteral("Length: ")), QString::fromUtf8("Länge: "));
    EXPECT_EQ(TranslateText(QStringLiteral("Total URLs: %s")), "URLs gesamt: %s");
    EXPECT_EQ(TranslateText(QStringLiteral("Help")), "Help"); // its line starts with a blank
    EXPECT_EQ(TranslateText(QStringLiteral("Exit")), "Exit");
    EXPECT_EQ(CurrentLanguageName(), "German");
    // CurrentLanguageFile is the full path in the folder, while CurrentLanguageName is the display
    // name without the suffix.
    EXPECT_EQ(CurrentLanguageFile(), QDir(kFixtures).filePath(QStringLiteral("German.lang.txt")));
    EXPECT_EQ(LanguageFolder(), kFixtures);
    EXPECT_EQ(LanguageFiles(), QStringList({"German.lang.txt", "xlang.txt"}));
}

TEST(InitLanguage, AutomaticChoiceThroughTheCodeTable)
{
    // "1031 , german.lang.txt": the names compare without regard to ASCII case.
    InitLanguage(QStringLiteral("  "), kFixtures, 1031);
    // A setting of only blanks counts as none, so the code table chooses.
    EXPECT_EQ(TranslateText(QStringLiteral("File")), "Datei");
    EXPECT_EQ(CurrentLanguageName(), "German");

    // A setting wins over the table, even one naming a file that is not there.
    InitLanguage(QStringLiteral("English.lang.txt"), kFixtures, 1031);
    // The named file does not exist, and the table is not consulted as a fallback, so nothing is
    // translated and both the name and the file stay empty.
    EXPECT_EQ(TranslateText(QStringLiteral("File")), "File");
    EXPECT_EQ(CurrentLanguageName(), "");
    EXPECT_EQ(CurrentLanguageFile(), "");

    // 1036 names a file that does not exist; 1055 splits at its first comma only.
    for (int id : {1036, 1055, 1033}) {
        // 1033 has no line in the fixture table, so none of these codes loads a language.
        InitLanguage(QString(), kFixtures, id);
        EXPECT_EQ(TranslateText(QStringLiteral("File")), "File") << id;
        EXPECT_EQ(CurrentLanguageName(), "") << id;
    }
}

TEST(InitLanguage, StaysEnglishWithoutFolderOrTable)
{
    InitLanguage(QStringLiteral("German.lang.txt"), kFixtures, 1033);
    ASSERT_EQ(TranslateText(QStringLiteral("File")), "Datei");

    // A second start-up replaces the first language completely.
    InitLanguage(QStringLiteral("German.lang.txt"), kFixtures + QStringLiteral("/missing"), 1031);
    // The folder does not exist, so nothing loads, the file list is empty, and the German loaded
    // just before is gone.
    EXPECT_EQ(TranslateText(QStringLiteral("File")), "File");
    EXPECT_TRUE(LanguageFiles().isEmpty());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile::copy(QDir(kFixtures).filePath(QStringLiteral("German.lang.txt")),
                dir.filePath(QStringLiteral("German.lang.txt")));
    // Without a table the code alone chooses nothing, yet the file is still listed for the user to
    // pick.
    InitLanguage(QString(), dir.path(), 1031); // no code table
    EXPECT_EQ(TranslateText(QStringLiteral("File")), "File");
    EXPECT_EQ(LanguageFiles(), QStringList({"German.lang.txt"}));
}

TEST(InitLanguage, SettingCannotLeaveTheLanguageFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("Languages"));
    ASSERT_TRUE(QDir().mkpath(folder));
    writeFile(dir.filePath(QStringLiteral("Outside.lang.txt")), "{File}Outside\n");

    // Both a relative path climbing out of the folder and an absolute path are refused, although
    // the file exists and translates "File".
    InitLanguage(QStringLiteral("../Outside.lang.txt"), folder, 1033);
    EXPECT_EQ(TranslateText(QStringLiteral("File")), "File");
    InitLanguage(dir.filePath(QStringLiteral("Outside.lang.txt")), folder, 1033);
    EXPECT_EQ(TranslateText(QStringLiteral("File")), "File");
}

TEST(UiLanguage, WindowsIdentifiers)
{
    const struct {
        const char *locale;
        int id;
    } cases[] = {
        {"de_DE", 1031}, {"de_AT", 3079}, {"de_CH", 2055}, {"de_BE", 1031}, // no own id: main
        {"fr_FR", 1036}, {"fr_CA", 3084}, {"es_ES", 3082}, {"es_MX", 2058}, {"es_AR", 11274},
        {"tr_TR", 1055}, {"en_US", 1033}, {"en_GB", 2057}, {"pt_BR", 1046}, {"pt_PT", 2070},
        {"zh_CN", 2052}, {"zh_TW", 1028}, {"C", 1033},     {"sw_KE", 0}, // a language without a
                                                                         // language file
    };
    // "C" maps to 1033, the same as en_US.
    for (const auto &c : cases) {
        EXPECT_EQ(windowsLanguageId(QLocale(QString::fromUtf8(c.locale))), c.id) << c.locale;
    }
}

TEST(LanguageWindowData, TranslatorsOfAnEntry)
{
    // The translators' entry of the named file in the folder is split into one line per
    // translator.
    EXPECT_EQ(TranslatorLines(kFixtures, QStringLiteral("English")), QStringList({"Brenlow"}));
    EXPECT_EQ(TranslatorLines(kFixtures, QStringLiteral("German")),
              QStringList({"Anna Schmidt", "Jonas Weber", "Lena"}));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeFile(dir.filePath(QStringLiteral("Plain.lang.txt")), "{File}Datei\n");
    // A file without that entry yields a single default line; a missing file yields none.
    EXPECT_EQ(TranslatorLines(dir.path(), QStringLiteral("Plain")),
              QStringList({"INFO:Translated By"}));
    EXPECT_TRUE(TranslatorLines(dir.path(), QStringLiteral("Missing")).isEmpty());

    // Known language names map to their flag images; unknown or empty names get "xx".
    EXPECT_EQ(FlagImageName(QStringLiteral("English")), "flag");
    EXPECT_EQ(FlagImageName(QStringLiteral("PortugueseBrazil")), "br");
    EXPECT_EQ(FlagImageName(QStringLiteral("german")), "xx"); // names compare exactly
    EXPECT_EQ(FlagImageName(QString()), "xx");
}
