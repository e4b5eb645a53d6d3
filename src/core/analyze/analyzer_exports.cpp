/*
 * Turns the analyzer's image and meta-tag rows into CSV bytes through CsvFileBytes, one line per
 * row in the rows' order. It also writes the word list as UTF-8 text with CR LF after each word,
 * so an empty word list gives an empty array.
 */
#include "analyze/analyzer_exports.h"

#include "export/export_file.h"

namespace pw
{

QByteArray ImagesCsv(const std::vector<ImageRow> &rows, QChar separator)
{
    std::vector<QStringList> lines;
    lines.reserve(rows.size());
    for (const ImageRow &row : rows)
        lines.push_back({row.src, row.alt, row.title});
    return CsvFileBytes(lines, separator);
}

QByteArray MetaTagsCsv(const std::vector<MetaTagRow> &rows, QChar separator)
{
    std::vector<QStringList> lines;
    lines.reserve(rows.size());
    for (const MetaTagRow &row : rows)
        lines.push_back({row.attribute, row.value});
    return CsvFileBytes(lines, separator);
}

QByteArray WordListFile(const QStringList &words)
{
    QByteArray bytes;
    for (const QString &word : words) {
        bytes.append(word.toUtf8());
        bytes.append("\r\n", 2);
    }
    return bytes;
}

} // namespace pw
