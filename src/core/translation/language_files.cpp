/*
 * Locates and reads the program's language files: the folder under the data folder, the matching
 * file names, the shown name taken from a file name, a file's lines decoded as UTF-8, and the file
 * that a comma-separated code table names for a numeric language identifier.
 */
#include "translation/language_files.h"

#include "program_files.h"
#include "text/lines.h"
#include "text/text_file.h"
#include "text/text_search.h"

#include <QDir>
#include <QFile>

namespace pw
{

QString defaultLanguageFolder()
{
    return QDir(ProgramDataFolder()).filePath(QStringLiteral("Languages"));
}

QStringList ListLanguageFiles(const QString &folder)
{
    QDir dir(folder);
    return dir.entryList({QStringLiteral("*lang.txt")}, QDir::Files, QDir::Name);
}

QString languageDisplayName(const QString &fileName)
{
    const qsizetype end = fileName.indexOf(QStringLiteral(".lang.txt"));
    // Only the first ".lang.txt" counts, so "a.lang.txt.old" gives "a".
    return end < 0 ? QString() : fileName.left(end);
}

QStringList readLanguageFile(const QString &path, bool *ok)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    if (!opened)
        return {};
    QByteArray bytes = file.readAll();
    // The UTF-8 byte-order mark is removed before decoding so it does not stay in front of the
    // first line as U+FEFF and spoil that line's key.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return SplitLines(QString::fromUtf8(bytes));
}

QString languageFileForCode(const QString &codeTablePath, int languageId)
{
    const QString wanted = QString::number(languageId);
    const QStringList lines = readTextFileLines(codeTablePath, TextFallback::Ansi);
    for (const QString &line : lines) {
        const qsizetype comma = line.indexOf(u',');
        if (comma < 0)
            continue;
        // Only the first comma splits the line, so for " 7 , X.lang.txt" and identifier 7 the
        // result is "X.lang.txt"; the rest may contain further commas.
        if (TrimBlanks(line.left(comma)) == wanted)
            return TrimBlanks(line.mid(comma + 1));
    }
    return {};
}

} // namespace pw
