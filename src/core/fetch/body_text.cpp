#include "fetch/body_text.h"

#include "text/unit_blocks.h"

#include <QStringDecoder>
#include <cstring>

namespace pw
{

namespace
{

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);

bool StartsWithBytes(const QByteArray &bytes, const char *prefix, qsizetype n)
{
    return bytes.size() >= n && memcmp(bytes.constData(), prefix, size_t(n)) == 0;
}

bool IsCharsetNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == ':';
}

// Reads a charset token after "charset" at pos: blanks, '=', blanks, an optional quote.
QByteArray CharsetValueAt(const QByteArray &text, qsizetype pos)
{
    auto skipBlanks = [&] {
        while (pos < text.size() &&
               (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\r' || text[pos] == '\n'))
            ++pos;
    };
    skipBlanks();
    if (pos >= text.size() || text[pos] != '=')
        return {};
    ++pos;
    skipBlanks();
    if (pos < text.size() && (text[pos] == '"' || text[pos] == '\''))
        ++pos;
    const qsizetype start = pos;
    while (pos < text.size() && IsCharsetNameChar(text[pos]))
        ++pos;
    return text.mid(start, pos - start).toLower();
}

} // namespace

QString NormaliseLineBreaks(const QString &text)
{
    // Every line ends with CR LF, the last one too: a lone CR or LF grows by one unit, so the
    // result is at most one unit per line break and two more longer than the text. The breaks
    // are counted first, a block at a time, and the result written in place.
    const qsizetype n = text.size();
    const auto *units = reinterpret_cast<const char16_t *>(text.utf16());
    qsizetype breaks = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (i + blocks::kSize <= n && blocks::NoneOf(units + i, u'\r', u'\n')) {
            i += blocks::kSize - 1;
            continue;
        }
        breaks += (units[i] == u'\r' || units[i] == u'\n') ? 1 : 0;
    }
    QString out(n + breaks + 2, Qt::Uninitialized);
    char16_t *const begin = reinterpret_cast<char16_t *>(out.data());
    char16_t *o = begin;
    qsizetype lineStart = 0;
    const auto endLine = [&](qsizetype end) {
        std::memcpy(o, units + lineStart, size_t(end - lineStart) * sizeof(char16_t));
        o += end - lineStart;
        *o++ = u'\r';
        *o++ = u'\n';
    };
    for (qsizetype i = 0; i < n; ++i) {
        if (i + blocks::kSize <= n && blocks::NoneOf(units + i, u'\r', u'\n')) {
            i += blocks::kSize - 1;
            continue;
        }
        const char16_t c = units[i];
        if (c != u'\r' && c != u'\n')
            continue;
        endLine(i);
        if (c == u'\r' && i + 1 < n && units[i + 1] == u'\n')
            ++i;
        lineStart = i + 1;
    }
    if (lineStart < n)
        endLine(n);
    out.truncate(o - begin);
    return out;
}

QString DecodeUndeclared(const QByteArray &bytes)
{
    {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    if (StartsWithBytes(bytes, "\xFF\xFE", 2)) {
        QStringDecoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
        return utf16.decode(bytes.sliced(2));
    }
    if (StartsWithBytes(bytes, "\xFE\xFF", 2)) {
        QStringDecoder utf16(QStringConverter::Utf16BE, QStringConverter::Flag::Stateless);
        return utf16.decode(bytes.sliced(2));
    }
    if (bytes.startsWith(kUtf8Bom)) {
        // The mark says UTF-8: keep what decodes and mark the rest as replacement characters.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        return utf8.decode(bytes);
    }
    QString text;
    DecodeWithCharset(bytes, "windows-1252", &text);
    return text;
}

QByteArray CharsetFromContentType(const QByteArray &contentType)
{
    const QByteArray lower = contentType.toLower();
    qsizetype pos = 0;
    while ((pos = lower.indexOf("charset", pos)) >= 0) {
        const QByteArray value = CharsetValueAt(lower, pos + 7);
        if (!value.isEmpty())
            return value;
        pos += 7;
    }
    return {};
}

QByteArray MetaCharset(const QByteArray &document)
{
    // The head is enough; a page that hides its meta element further down is read undeclared.
    constexpr qsizetype kScanLimit = 65536;
    const QByteArrayView scanned =
        QByteArrayView(document).first(qMin(document.size(), kScanLimit));
    // Only the head is lower-cased: the rest of a large page is never looked at.
    qsizetype headEnd = -1;
    for (qsizetype lt = scanned.indexOf('<'); lt >= 0 && lt + 6 <= scanned.size();
         lt = scanned.indexOf('<', lt + 1)) {
        if (scanned[lt + 1] == '/' &&
            scanned.sliced(lt + 2, 4).compare("head", Qt::CaseInsensitive) == 0) {
            headEnd = lt;
            break;
        }
    }
    QByteArray head = (headEnd >= 0 ? scanned.first(headEnd) : scanned).toByteArray().toLower();
    qsizetype pos = 0;
    while ((pos = head.indexOf("<meta", pos)) >= 0) {
        qsizetype end = head.indexOf('>', pos);
        if (end < 0)
            end = head.size();
        const QByteArray tag = head.mid(pos, end - pos);
        qsizetype at = 0;
        while ((at = tag.indexOf("charset", at)) >= 0) {
            const QByteArray value = CharsetValueAt(tag, at + 7);
            if (!value.isEmpty()) {
                // A document that reached us as bytes with a meta element is not UTF-16;
                // browsers read such a declaration as UTF-8.
                if (value.startsWith("utf-16"))
                    return "utf-8";
                return value;
            }
            at += 7;
        }
        pos = end;
    }
    return {};
}

bool DecodeWithCharset(const QByteArray &bytes, const QByteArray &charset, QString *text)
{
    if (charset.isEmpty())
        return false;
    QStringDecoder decoder(charset.constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return false;
    *text = decoder.decode(bytes);
    return true;
}

} // namespace pw
