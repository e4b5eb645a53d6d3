/*
 * Holds the program's one active language. InitLanguage builds a complete new state without the
 * lock (folder, file list, chosen file and its dictionary) and swaps it in under the write lock,
 * while each lookup function returns a field under the read lock. The file is either named by the
 * setting or picked by matching the code table's entry for the user-interface language identifier
 * against the folder's listing, ignoring ASCII letter case. When nothing is chosen or read, the
 * dictionary is empty and TranslateText returns its input unchanged.
 */
#include "translation/translation.h"

#include "text/ascii_text.h"
#include "text/text_file.h"
#include "text/text_search.h"
#include "translation/language_dictionary.h"
#include "translation/language_files.h"
#include "translation/ui_language.h"

#include <QDir>
#include <QFileInfo>
#include <QReadWriteLock>

namespace pw
{

namespace
{

struct LanguageState {
    QString folder;
    QStringList files;
    QString name;
    QString filePath;
    LanguageDictionary dictionary;
};

// Written once at start-up and read-only afterwards; the lock only keeps a second
// InitLanguage (tests, a future reload) from racing a lookup.
QReadWriteLock stateLock;
LanguageState state;

// The file to load: the setting, or the automatic choice through the code table.
QString chooseLanguageFile(const QString &setting, const QDir &folder, const QStringList &files,
                           int uiLanguageId)
{
    // A setting of only blanks counts as no setting and falls through to the automatic choice.
    const QString named = TrimBlanks(setting);
    if (!named.isEmpty())
        return named;

    const QString codeTable = folder.filePath(QStringLiteral("LanguageCodes.csv"));
    if (!QFileInfo::exists(codeTable))
        return {};
    // Comparing the lower-cased forms lets "german.lang.txt" in the table match "German.lang.txt"
    // in the folder; the listed spelling is returned, so the path uses the name as it is on disk.
    const QString wanted = AsciiLower(languageFileForCode(codeTable, uiLanguageId));
    for (const QString &file : files) {
        if (AsciiLower(file) == wanted)
            return file;
    }
    return {};
}

} // namespace

void InitLanguage(const QString &languageFileSetting)
{
    // Fills in the default folder and userInterfaceLanguageId() for the general overload.
    InitLanguage(languageFileSetting, defaultLanguageFolder(), userInterfaceLanguageId());
}

void InitLanguage(const QString &languageFileSetting, const QString &languageFolder,
                  int uiLanguageId)
{
    // Building the state before locking keeps the file reading out of the write lock; lookups see
    // either the old state or the whole new one.
    LanguageState next;
    next.folder = languageFolder;
    const QDir folder(languageFolder);
    if (folder.exists()) {
        next.files = ListLanguageFiles(languageFolder);
        const QString chosen =
            chooseLanguageFile(languageFileSetting, folder, next.files, uiLanguageId);
        // Only a plain name inside the language folder is a language file.
        const bool plainName = !chosen.isEmpty() && !chosen.contains(u'/') &&
                               !chosen.contains(u'\\') && chosen != u".." && chosen != u".";
        const QString path = folder.filePath(chosen);
        bool read = false;
        if (plainName && QFileInfo(path).isFile()) {
            next.dictionary = LanguageDictionary(readLanguageFile(path, &read));
            // The name and path are set only after a successful read, so for a file that exists
            // but cannot be opened the current language stays unnamed while the file list is still
            // kept.
            if (read) {
                next.name = languageDisplayName(chosen);
                next.filePath = path;
            }
        }
    }
    QWriteLocker locker(&stateLock);
    state = std::move(next);
}

QString TranslateText(const QString &english)
{
    QReadLocker locker(&stateLock);
    return state.dictionary.translate(english);
}

QString LanguageFolder()
{
    QReadLocker locker(&stateLock);
    return state.folder;
}

QStringList LanguageFiles()
{
    QReadLocker locker(&stateLock);
    return state.files;
}

QString CurrentLanguageName()
{
    QReadLocker locker(&stateLock);
    return state.name;
}

QString CurrentLanguageFile()
{
    QReadLocker locker(&stateLock);
    return state.filePath;
}

} // namespace pw
