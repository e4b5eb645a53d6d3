/*
 * Encodes a string as a form query value, byte by byte over its UTF-8 form.
 */
#include "urls/form_url_encoding.h"

#include <QByteArray>

namespace pw
{

namespace
{

bool KeptAsIs(char c)
{
    // Only ASCII is kept as it is. The bytes of a multi-byte UTF-8 character are all 0x80 or
    // above, so each of them is escaped, and "é" becomes "%C3%A9".
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '!':
    case '$':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '-':
    case '.':
    case '@':
    case '_':
        return true;
    default:
        return false;
    }
}

} // namespace

QString FormUrlEncode(const QString &value)
{
    static const char kHex[] = "0123456789ABCDEF";
    const QByteArray bytes = value.toUtf8();
    QString encoded;
    encoded.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        if (KeptAsIs(c)) {
            encoded += QLatin1Char(c);
        } else if (c == ' ') {
            encoded += u'+';
        } else {
            // The cast matters because char may be signed, and shifting a negative value would
            // index outside kHex.
            const auto byte = static_cast<unsigned char>(c);
            encoded += u'%';
            encoded += QLatin1Char(kHex[byte >> 4]);
            encoded += QLatin1Char(kHex[byte & 15]);
        }
    }
    return encoded;
}

} // namespace pw
