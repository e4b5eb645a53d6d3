/*
 * Splits text into lines and joins lines back with CR LF.
 */
#include "text/lines.h"

namespace pw
{

QStringList SplitLines(QStringView text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const char16_t u = text[i].unicode();
        if (u == u'\r' || u == u'\n') {
            lines.append(text.sliced(start, i - start).toString());
            // A CR followed by LF is one break, but two CRs are two, so a, CR, CR, b gives the
            // lines a, empty and b.
            if (u == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    // Text after the last break is a final line.
    if (start < n)
        lines.append(text.sliced(start).toString());
    return lines;
}

QString JoinLines(const QStringList &lines)
{
    qsizetype total = 0;
    for (const QString &line : lines)
        total += line.size() + 2;
    QString out;
    out.reserve(total);
    for (const QString &line : lines) {
        out += line;
        out += QLatin1StringView("\r\n");
    }
    return out;
}

} // namespace pw
