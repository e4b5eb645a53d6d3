/*
 * Gathers what the report shows and turns it into an ordered list of text lines. ReportDataFrom
 * and TranslatedReportData fill a ReportData from a result snapshot, and the parameter text picks
 * the sections. ReportContentLines then emits the heading, summary and bullet lines, wrapping long
 * bullets through WrapLines, which splits at breaks with SplitTextLines and cuts with PieceLength.
 */
#include "report_content.h"

#include "translation/translation.h"

namespace pw
{

ReportData ReportDataFrom(const QString &startUrl, const ResultSnapshot &snapshot,
                          const QStringList &auditLines)
{
    ReportData data;
    data.startUrl = startUrl;
    for (const SummaryRow &row : SummaryRows(snapshot.summary))
        data.summary.push_back(row);
    data.auditLines = auditLines;
    for (const GroupedEntry &anchor : snapshot.anchors)
        data.anchors << anchor.caption;
    return data;
}

ReportData TranslatedReportData(const QString &startUrl, const ResultSnapshot &snapshot,
                                const QStringList &auditLines)
{
    ReportData data = ReportDataFrom(startUrl, snapshot, auditLines);
    for (SummaryRow &row : data.summary)
        row.key = TranslateText(row.key);
    data.auditHeading = TranslateText(QStringLiteral("SEO Audit"));
    data.anchorsHeading = TranslateText(QStringLiteral("Anchors"));
    return data;
}

QString BothReportSections()
{
    return QStringLiteral("AuditAnchors");
}

// The test is a case-sensitive substring search, so the text from BothReportSections sets both
// flags and an empty parameter sets neither.
ReportSections ReportSectionsFromParameter(const QString &parameter)
{
    return {parameter.contains(QLatin1String("Audit")),
            parameter.contains(QLatin1String("Anchors"))};
}

// Each CR, LF or CR LF ends one line. "a CR LF b LF" gives "a" and "b", "a LF LF b" keeps an empty
// middle line, and empty text gives no lines.
QStringList SplitTextLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        // A CR directly followed by LF counts as one break, so no empty line appears between the
        // two.
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

namespace
{

// Length of the first piece of a line longer than maxChars.
qsizetype PieceLength(QStringView line, qsizetype maxChars)
{
    // The cut falls just after the last blank within the first maxChars characters, and that blank
    // stays at the end of the piece. For "ab cd ef" with maxChars 5 the piece is "ab ", 3
    // characters long.
    const qsizetype blank = line.left(maxChars).lastIndexOf(u' ');
    if (blank >= 0)
        return blank + 1;
    // With no blank, the cut is at maxChars, moved back one when it would split a surrogate pair.
    // line[maxChars] exists because the caller only passes longer lines. The maxChars > 1 test
    // keeps the piece from shrinking to 0, which would stop WrapLines from advancing.
    if (maxChars > 1 && line[maxChars - 1].isHighSurrogate() && line[maxChars].isLowSurrogate())
        return maxChars - 1;
    return maxChars;
}

} // namespace

QStringList WrapLines(const QString &text, int maxChars)
{
    QStringList out;
    if (maxChars < 1)
        return out;
    for (const QString &line : SplitTextLines(text)) {
        QStringView rest(line);
        // A line exactly maxChars long is not cut; each cut piece is emitted and the loop goes on
        // with the remainder.
        while (rest.size() > maxChars) {
            const qsizetype piece = PieceLength(rest, maxChars);
            out << rest.left(piece).toString();
            rest = rest.mid(piece);
        }
        out << rest.toString();
    }
    return out;
}

QString WrapText(const QString &text, int maxChars)
{
    return WrapLines(text, maxChars).join(QLatin1String("\r\n"));
}

namespace
{

void AddBulletLine(const QString &text, int maxChars, QStringList &lines)
{
    const QString line = ReportBullet() + text;
    // A bullet line at or under the limit is added whole, even when it contains a break; a longer
    // one is split at breaks as well as wrapped.
    if (line.size() > maxChars)
        lines << WrapLines(line, maxChars);
    else
        lines << line;
}

} // namespace

QStringList ReportContentLines(const ReportData &data, const ReportSections &sections, int maxChars)
{
    QStringList lines;
    lines << HeadingMark() + data.startUrl << QString();
    for (const SummaryRow &row : data.summary)
        lines << row.key + QStringLiteral(": ") + row.value;
    lines << QString();
    if (sections.audit) {
        lines << HeadingMark() + data.auditHeading;
        for (const QString &message : data.auditLines)
            AddBulletLine(message, maxChars, lines);
        lines << QString();
    }
    if (sections.anchors) {
        lines << HeadingMark() + data.anchorsHeading;
        for (const QString &anchor : data.anchors) {
            // Anchor captions made only of blanks are skipped, while audit lines are added
            // whatever they hold.
            if (!anchor.trimmed().isEmpty())
                AddBulletLine(anchor, maxChars, lines);
        }
    }
    return lines;
}

} // namespace pw
