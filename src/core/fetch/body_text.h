#pragma once

#include <QByteArray>
#include <QString>

// Turning fetched or read bytes into text: character sets and line breaks.
namespace pw
{

// Splits at CR LF, CR or LF and joins again with CR LF after every line, the last one included.
// An empty text stays empty.
QString NormaliseLineBreaks(const QString &text);

// Bytes without a usable declared character set: UTF-8 when valid (a UTF-8 byte-order mark
// skipped), else by a UTF-16 or UTF-8 byte-order mark, else Windows-1252.
QString DecodeUndeclared(const QByteArray &bytes);

// The charset parameter of a Content-Type header value, lower-cased; empty when absent.
QByteArray CharsetFromContentType(const QByteArray &contentType);

// The charset a document declares in a meta element of its head; empty when none.
QByteArray MetaCharset(const QByteArray &document);

// Bytes decoded by the named character set. Returns false (and leaves text alone) when the
// name is empty or not known.
bool DecodeWithCharset(const QByteArray &bytes, const QByteArray &charset, QString *text);

} // namespace pw
