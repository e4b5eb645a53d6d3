#pragma once

#include <QByteArray>
#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace pw
{

// Text of a store error as the exports report it.
QString ExceptionMessage(const QString &errorText);

// The locale's list separator: ";" where the decimal separator is "," and "," otherwise.
QChar ListSeparatorFor(const QLocale &locale);

// A data field: quoted, with inner double quotes doubled, when it holds the separator or a double
// quote; unchanged otherwise. Line breaks alone do not cause quoting.
QString CsvField(const QString &value, QChar separator);
// A field of the page analyzer's CSV files: quoted, with inner double quotes doubled, when it
// holds the separator, a double quote, a LF or a CR; unchanged otherwise.
QString CsvQuoteField(const QString &field, QChar separator);
// The bytes of such a CSV file: the fields of each row quoted and joined by the separator, UTF-8
// without a byte-order mark, CR LF after every line.
QByteArray CsvFileBytes(const std::vector<QStringList> &rows, QChar separator);
// Data fields joined by the separator.
QString CsvLine(const QStringList &fields, QChar separator);
// Column names joined by the separator, never quoted.
QString CsvHeader(const QStringList &names, QChar separator);

// Bytes of a text file as every export writes it: UTF-8 with a byte-order mark, and CR LF after
// every line, the last one included.
QByteArray TextFileBytes(const QStringList &lines);

// The file name's extension from its last dot, lower-cased and with the dot (".csv"); empty when
// the last path segment has no dot.
QString LowerExtension(const QString &fileName);

// What an export writes: nothing (no bytes), or the bytes of the file; plus the store errors met
// on the way, each already in the "Exception raised with message: " form.
struct ExportOutcome {
    std::optional<QByteArray> bytes;
    QStringList errors;
};

// Writes the file in one piece, replacing an existing one; on failure returns false and the
// system's error text.
bool WriteExportFile(const QString &path, const QByteArray &bytes, QString *error);

} // namespace pw
