/*
 * Turns a digest text into its compact form (20 bytes plus a case, or a heap copy of any other
 * text) and back, and compares and hashes values by that form. Since each text has exactly one
 * form, comparing kinds and then bytes or kept texts gives the same answer as comparing the texts.
 */
#include "model/content_digest.h"

#include <QHashFunctions>

namespace pw
{

ContentDigest::ContentDigest(const QString &text)
{
    if (text.isEmpty())
        return;
    // Only a text of 40 characters can be a hash. Two digits fill one byte: "3F" gives 0x30 from
    // '3' and then ORs in 15 from 'F', so the byte is 0x3F.
    if (text.size() == kBytes * 2) {
        std::array<quint8, kBytes> bytes;
        bool lower = false;
        bool upper = false;
        bool hex = true;
        const QChar *units = text.constData();
        // The loop stops at the first character that is not a hex digit, which sends the text to
        // the heap below.
        for (qsizetype i = 0; i < kBytes * 2 && hex; ++i) {
            const char16_t u = units[i].unicode();
            quint8 nibble = 0;
            if (u >= u'0' && u <= u'9') {
                nibble = quint8(u - u'0');
            } else if (u >= u'a' && u <= u'f') {
                nibble = quint8(u - u'a' + 10);
                lower = true;
            } else if (u >= u'A' && u <= u'F') {
                nibble = quint8(u - u'A' + 10);
                upper = true;
            } else {
                hex = false;
            }
            if (i % 2 == 0)
                bytes[size_t(i / 2)] = quint8(nibble << 4);
            else
                bytes[size_t(i / 2)] |= nibble;
        }
        // A hash mixing both cases could not be written back digit for digit, so it is kept as
        // text. A hash made only of digits sets neither flag and becomes Lower.
        if (hex && !(lower && upper)) {
            m_bytes = bytes;
            m_kind = upper ? Kind::Upper : Kind::Lower;
            return;
        }
    }
    // Also reached for any length other than 40. The copy is owned by this value and deleted by
    // the destructor.
    setText(new QString(text));
    m_kind = Kind::Text;
}

QString ContentDigest::toString() const
{
    switch (m_kind) {
    case Kind::Empty:
        return {};
    case Kind::Text:
        return *text();
    case Kind::Lower:
    case Kind::Upper:
        break;
    }
    // Writes the digits back in the case that was read, so the text round-trips exactly.
    const char *digits = m_kind == Kind::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    QString hex(kBytes * 2, Qt::Uninitialized);
    QChar *out = hex.data();
    for (const quint8 byte : m_bytes) {
        *out++ = QLatin1Char(digits[byte >> 4]);
        *out++ = QLatin1Char(digits[byte & 0xf]);
    }
    return hex;
}

bool operator==(const ContentDigest &a, const ContentDigest &b) noexcept
{
    // The same bytes in Lower and in Upper stand for different texts, so a difference in kind
    // alone makes the values unequal.
    if (a.m_kind != b.m_kind)
        return false;
    switch (a.m_kind) {
    case ContentDigest::Kind::Empty:
        return true;
    case ContentDigest::Kind::Text:
        return *a.text() == *b.text();
    case ContentDigest::Kind::Lower:
    case ContentDigest::Kind::Upper:
        break;
    }
    return a.m_bytes == b.m_bytes;
}

size_t qHash(const ContentDigest &digest, size_t seed) noexcept
{
    switch (digest.m_kind) {
    case ContentDigest::Kind::Empty:
        // An empty digest adds nothing to the seed.
        return seed;
    case ContentDigest::Kind::Text:
        return qHash(*digest.text(), seed);
    case ContentDigest::Kind::Lower:
    case ContentDigest::Kind::Upper:
        break;
    }
    // Lower and Upper values with the same bytes hash alike but compare unequal, which a hash
    // table allows.
    return qHashBits(digest.m_bytes.data(), size_t(ContentDigest::kBytes), seed);
}

} // namespace pw
