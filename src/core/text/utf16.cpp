/*
 * Overwrites each UTF-16 surrogate that lacks its partner with U+FFFD in place.
 */
#include "text/utf16.h"

namespace pw
{

void ReplaceLoneSurrogates(QString &text)
{
    const qsizetype n = text.size();
    const QChar *read = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        if (!read[i].isSurrogate())
            continue;
        if (read[i].isHighSurrogate() && i + 1 < n && read[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        text[i] = QChar(QChar::ReplacementCharacter); // detaches at most once
        // Writing through text[i] may detach the string, so the read pointer is fetched again.
        read = text.constData();
    }
}

} // namespace pw
