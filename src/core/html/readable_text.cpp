#include "html/readable_text.h"

#include "html/browser_text.h"
#include "html/lines.h"
#include "html/markup.h"
#include "html/markup_regex.h"

namespace pw
{

namespace
{

bool IsBlank(const QString &text)
{
    for (const QChar c : text) {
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

QString GetReadableText(const QString &html)
{
    QString text = StripMarkupByScan(html);
    if (IsBlank(text))
        text = StripMarkupByRegex(html);
    if (IsBlank(text))
        text = ExtractTextByBrowser(html);
    return JoinLines(SplitLines(text));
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
    const QStringList lines = SplitLines(text);
    QStringList kept;
    kept.reserve(lines.size());
    bool previousEmpty = true; // drops the empty lines at the start
    for (const QString &line : lines) {
        QString trimmed = TrimWithNbsp(line);
        const bool empty = trimmed.isEmpty();
        if (!(empty && previousEmpty))
            kept.append(std::move(trimmed));
        previousEmpty = empty;
    }
    if (!kept.isEmpty() && kept.last().isEmpty())
        kept.removeLast(); // a run at the end was kept down to one empty line
    return JoinLines(kept);
}

} // namespace pw
