/*
 * Gives a page's readable text by falling back through three strippers: the scanning stripper,
 * then the regular-expression stripper, then browser extraction, each tried only when the result
 * so far is blank. ReadableTextsAsFound keeps word-break text only from the scan. CleanLines trims
 * lines and collapses runs of empty ones.
 */
#include "html/readable_text.h"

#include "html/browser_text.h"
#include "html/markup.h"
#include "html/markup_regex.h"
#include "text/lines.h"
#include "text/unit_blocks.h"

namespace pw
{

namespace
{

bool IsBlank(const QString &text)
{
    for (const QChar c : text) {
        // Blank means every code unit is at most a space, so empty text or only control characters
        // and line breaks count as blank; a no-break space does not.
        if (c.unicode() > u' ')
            return false;
    }
    return true;
}

bool IsTrimmedByNbsp(char16_t u)
{
    return u < 33 || u == 160;
}

} // namespace

QString ReadableTextAsFound(const QString &html)
{
    QString text = StripMarkupByScan(html);
    if (IsBlank(text))
        text = StripMarkupByRegex(html);
    if (IsBlank(text))
        text = ExtractTextByBrowser(html);
    return text;
}

ReadableTexts ReadableTextsAsFound(const QString &html)
{
    StrippedText stripped = StripMarkupWithWordBreaks(html);
    if (!IsBlank(stripped.text))
        return {std::move(stripped.text), std::move(stripped.wordText)};
    QString text = StripMarkupByRegex(html);
    if (IsBlank(text))
        text = ExtractTextByBrowser(html);
    // The fallbacks give no word-break text, so wordText stays null, meaning it equals text.
    return {std::move(text), {}};
}

QString GetReadableText(const QString &html)
{
    return JoinLines(SplitLines(ReadableTextAsFound(html)));
}

QString TrimWithNbsp(QStringView line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && IsTrimmedByNbsp(line[begin].unicode()))
        ++begin;
    while (end > begin && IsTrimmedByNbsp(line[end - 1].unicode()))
        --end;
    return line.sliced(begin, end - begin).toString();
}

QString CleanLines(QStringView text)
{
    // One pass over the lines as SplitLines cuts them: CR, LF or CR LF ends a line, and a text
    // that ends with one has no empty line after it.
    QString out;
    out.reserve(text.size() + 2);
    bool previousEmpty = true; // drops the empty lines at the start
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (start < n) {
        qsizetype end = start;
        const char16_t *units = text.utf16();
        // Whole blocks holding no CR or LF are skipped before the unit-by-unit search for the line
        // end.
        while (end + blocks::kSize <= n && blocks::NoneOf(units + end, u'\r', u'\n'))
            end += blocks::kSize;
        while (end < n && units[end] != u'\r' && units[end] != u'\n')
            ++end;
        qsizetype next = end;
        if (next < n)
            next += (text[next] == u'\r' && next + 1 < n && text[next + 1] == u'\n') ? 2 : 1;
        qsizetype begin = start;
        qsizetype last = end;
        while (begin < last && IsTrimmedByNbsp(text[begin].unicode()))
            ++begin;
        while (last > begin && IsTrimmedByNbsp(text[last - 1].unicode()))
            --last;
        const bool empty = begin == last;
        if (!(empty && previousEmpty)) {
            out.append(text.sliced(begin, last - begin));
            out.append(QLatin1StringView("\r\n"));
        }
        previousEmpty = empty;
        start = next;
    }
    // Trace of "a\n\n\n": the lines "a", "" and "" give "a\r\n\r\n", since the second empty line
    // is dropped; the chop then leaves "a\r\n".
    if (previousEmpty && out.endsWith(QLatin1StringView("\r\n\r\n")))
        out.chop(2); // a run at the end was kept down to one empty line
    return out;
}

} // namespace pw
