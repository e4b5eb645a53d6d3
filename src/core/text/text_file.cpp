/*
 * Decodes file bytes by byte-order mark or a fallback, reads whole files as lines, and encodes
 * lines the way the program writes them.
 */
#include "text/text_file.h"

#include "text/lines.h"

#include <QFile>
#include <QStringDecoder>

namespace pw
{

namespace
{

QString decodeAnsi(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1252");
    if (!decoder.isValid())
        return QString::fromLatin1(bytes); // Qt built without ICU: the closest built-in page
    return decoder.decode(bytes);
}

} // namespace

QString decodeTextFile(const QByteArray &bytes, TextFallback fallback)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));

    if (fallback == TextFallback::Utf8ThenAnsi) {
        // Stateless makes a sequence cut off at the end count as an error too, instead of being
        // held for a later call.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    // Reached for Ansi, and for Utf8ThenAnsi when the bytes are not valid UTF-8.
    return decodeAnsi(bytes);
}

QStringList readTextFileLines(const QString &path, TextFallback fallback)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return SplitLines(decodeTextFile(file.readAll(), fallback));
}

QByteArray utf8BomCrLfText(const QStringList &lines)
{
    // The mark is written even for no lines, giving three bytes.
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString &line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace pw
