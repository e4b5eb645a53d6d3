#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pw
{

// How a text file without a byte-order mark is decoded.
enum class TextFallback {
    Utf8ThenAnsi, // strict UTF-8; Windows-1252 when the bytes are not valid UTF-8
    Ansi,         // Windows-1252, the 8-bit code page the program's files were written in
};

// Decodes the bytes of a text file. A UTF-8 or UTF-16 byte-order mark decides the encoding
// (and is dropped); otherwise the fallback does.
QString decodeTextFile(const QByteArray &bytes, TextFallback fallback);

// Reads a whole text file into lines. A file that cannot be opened gives no lines.
QStringList readTextFileLines(const QString &path, TextFallback fallback);

// The bytes of a text file as the program writes them: UTF-8 with a byte-order mark and
// CR LF after every line.
QByteArray utf8BomCrLfText(const QStringList &lines);

} // namespace pw
