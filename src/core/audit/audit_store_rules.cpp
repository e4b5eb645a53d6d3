// The per-row rules over the PAGES table: titles, descriptions and H1 headings.
#include "audit/audit_line_builder.h"
#include "audit/audit_numbers.h"
#include "audit/audit_rules.h"

#include <QRegularExpression>

namespace pw
{

namespace
{

// For 72 this gives "(72 chars) ", ending with a space, unlike quoted.
QString charsValue(qsizetype length)
{
    return u'(' + QString::number(length) + QLatin1String(" chars) ");
}

QString quoted(const QString &text)
{
    return u'(' + text + u')';
}

// Lines of a text; a line ends at CR, LF or CR LF. A final line break starts no further line.
QStringList splitLines(const QString &text)
{
    // Static, so the pattern is compiled once. CR LF is tried first, so a Windows break splits
    // once rather than leaving an empty line between CR and LF.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    // "A\nB\n" splits into A, B and "", and the trailing empty entry is dropped; text with no
    // break stays a single line.
    if (lines.size() > 1 && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

void AuditStoreRecord(const AuditStoreRow &row, AuditLines &out)
{
    if (row.wordCount.isEmpty())
        return; // not fetched yet
    const qint64 status = AuditInteger(row.statusCode);
    // The three empty rules fire only on a 2xx answer, while the long and short rules fire
    // whatever the status.
    const bool success = status >= 200 && status < 300;
    const auto fire = [&](AuditKind kind, const QString &value, const QString &text) {
        AuditLineBuilder(kind).red(value).navy(text).url(row.url).endLine(out);
    };
    const QString emptyValue = QStringLiteral("(0 chars)");

    // Lengths count UTF-16 code units: 61 fires and 60 does not.
    if (row.title.size() > 60)
        fire(AuditKind::TitleLong, charsValue(row.title.size()), quoted(row.title));
    if (row.title.isEmpty() && success)
        fire(AuditKind::TitleEmpty, emptyValue, {});
    if (row.description.size() > 160)
        fire(AuditKind::DescriptionLong, charsValue(row.description.size()),
             quoted(row.description));
    if (row.description.isEmpty() && success)
        fire(AuditKind::DescriptionEmpty, emptyValue, {});
    // An empty description never counts as short; 1 to 49 units is short.
    if (row.description.size() > 0 && row.description.size() < 50)
        fire(AuditKind::DescriptionShort, charsValue(row.description.size()),
             quoted(row.description));
    if (!row.h1Tag.isEmpty()) {
        // Each line of the H1 field is judged separately. Empty lines are not counted, so "A\n\nB"
        // counts 2 and fires MultipleH1 with "(2)".
        const QStringList lines = splitLines(row.h1Tag);
        qsizetype nonEmpty = 0;
        for (const QString &line : lines) {
            if (line.size() > 60)
                fire(AuditKind::H1Long, charsValue(line.size()), quoted(line));
            if (!line.isEmpty())
                ++nonEmpty;
        }
        if (nonEmpty > 1)
            fire(AuditKind::MultipleH1, quoted(QString::number(nonEmpty)), {});
    } else if (success) {
        fire(AuditKind::H1Empty, emptyValue, {});
    }
}

} // namespace pw
