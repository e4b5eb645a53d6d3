/*
 * Flattens audit message lines to plain text by joining each line's runs and dropping their
 * colours. The result is either one CR LF-terminated text or a list of line texts.
 */
#include "audit/audit_message.h"

#include <QStringList>

namespace pw
{

QString AuditLine::text() const
{
    QString out;
    for (const AuditRun &run : runs)
        out += run.text;
    return out;
}

QString AuditPlainText(const AuditLines &lines)
{
    QString out;
    for (const AuditLine &line : lines) {
        out += line.text();
        out += QLatin1String("\r\n");
    }
    return out;
}

QStringList AuditLineTexts(const AuditLines &lines)
{
    QStringList out;
    out.reserve(qsizetype(lines.size()));
    for (const AuditLine &line : lines)
        out << line.text();
    return out;
}

} // namespace pw
