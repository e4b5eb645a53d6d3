/*
 * Converts text files between bytes and lines: decodeTextFile picks the encoding from a byte-order
 * mark or the fallback, splitTextLines cuts the text at CR, LF or CRLF, and readTextFileLines
 * chains both; utf8BomCrLfText writes lines back in a form this reader restores.
 */
#include "history/text_lines.h"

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
    // A byte-order mark decides the encoding and is dropped; no fallback is tried then.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));

    if (fallback == TextFallback::Utf8ThenAnsi) {
        // Stateless decoding of the whole buffer: any invalid sequence sets hasError, and the raw
        // bytes are then decoded as ANSI instead.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    return decodeAnsi(bytes);
}

QStringList splitTextLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start).toString());
        // CRLF counts as one terminator: "a\r\nb" gives two lines, not three.
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // A final terminator leaves no empty last line: "a\n" gives one line, while "a\n\nb" keeps the
    // empty middle one.
    if (start < size)
        lines.append(text.mid(start).toString());
    return lines;
}

QStringList readTextFileLines(const QString &path, TextFallback fallback)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return splitTextLines(decodeTextFile(file.readAll(), fallback));
}

QString trimmedAtSpace(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin).toString();
}

QString asciiLower(QString text)
{
    for (QChar &c : text) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return text;
}

QByteArray utf8BomCrLfText(const QStringList &lines)
{
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString &line : lines) {
        bytes += line.toUtf8();
        // The last line gets its CRLF too, so splitTextLines reads the list back with no extra
        // line; an empty list yields only the mark.
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace pw
