/*
 * Renders a GateOutcome, together with the issue overview rows, as JSON or JUnit XML bytes. Both
 * forms read passed(), failedRules() and the findings counted for each rule. JSON lists the
 * counted findings of every rule. JUnit lists them only inside the failure element of a rule over
 * its allowance, and gives a passing rule with counted findings a single summary line.
 */
#include "gate/gate_report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamWriter>

namespace pw
{

namespace
{

QString countedText(const GateRuleOutcome &rule, bool baseline)
{
    // For example, 3 counted with a baseline and 1 allowed reads "3 new since the baseline, 1
    // allowed".
    return QStringLiteral("%1 %2, %3 allowed")
        .arg(rule.counted.size())
        .arg(baseline ? QStringLiteral("new since the baseline") : QStringLiteral("found"))
        .arg(rule.rule.allowed);
}

// XML 1.0 has no place for most control characters, which a crawled title may hold.
QString xmlSafe(QString text)
{
    for (QChar &c : text) {
        // Every control character below U+0020 except tab, LF and CR, and the noncharacters U+FFFE
        // and U+FFFF, become U+FFFD. The loop works on UTF-16 units, so surrogate pairs pass
        // unchanged.
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            c = QChar(0xFFFD);
        else if (c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            c = QChar(0xFFFD);
    }
    return text;
}

QString offenderLine(const GateOffender &offender)
{
    // Audit findings have no URL and show only their text. Otherwise two spaces separate the URL
    // and the detail.
    if (offender.url.isEmpty())
        return offender.detail;
    if (offender.detail.isEmpty())
        return offender.url;
    return offender.url + QLatin1String("  ") + offender.detail;
}

} // namespace

std::optional<GateFormat> ParseGateFormat(const QString &text)
{
    // Surrounding spaces and case are ignored, so " JSON " is accepted.
    const QString name = text.trimmed().toLower();
    if (name == QLatin1String("json"))
        return GateFormat::Json;
    if (name == QLatin1String("junit"))
        return GateFormat::JUnit;
    return std::nullopt;
}

QByteArray GateJson(const GateOutcome &outcome, const IssueRows &issues)
{
    QJsonArray issueList;
    for (const IssueRow &row : issues)
        issueList.append(QJsonObject{{"severity", SeverityName(row.severity).toLower()},
                                     {"count", qint64(row.count)},
                                     {"issue", AuditIssueName(row.kind)}});
    QJsonArray rules;
    for (const GateRuleOutcome &rule : outcome.rules) {
        QJsonArray offenders;
        for (const GateOffender &offender : rule.counted)
            offenders.append(QJsonObject{{"url", offender.url}, {"detail", offender.detail}});
        rules.append(QJsonObject{{"rule", rule.rule.name},
                                 {"allowed", rule.rule.allowed},
                                 {"found", qint64(rule.found)},
                                 {"counted", qint64(rule.counted.size())},
                                 {"passed", rule.passed()},
                                 {"offenders", offenders}});
    }
    const QJsonObject root{
        {"passed", outcome.passed()},
        {"baseline", outcome.baselineFile.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                    : QJsonValue(outcome.baselineFile)},
        {"failed", QJsonArray::fromStringList(outcome.failedRules())},
        {"issues", issueList},
        {"rules", rules},
    };
    // The indented form ends with a newline of its own; GateJUnit adds one by hand.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QByteArray GateJUnit(const GateOutcome &outcome, const IssueRows &issues)
{
    const bool baseline = !outcome.baselineFile.isEmpty();
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    // tests counts every rule entry, duplicates included. failures counts the names of the rules
    // that failed.
    const QString tests = QString::number(outcome.rules.size());
    const QString failures = QString::number(outcome.failedRules().size());
    xml.writeStartElement(QStringLiteral("testsuites"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("pagewarden gate"));
    xml.writeAttribute(QStringLiteral("tests"), tests);
    xml.writeAttribute(QStringLiteral("failures"), failures);
    xml.writeAttribute(QStringLiteral("errors"), QStringLiteral("0"));
    xml.writeStartElement(QStringLiteral("testsuite"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("pagewarden gate"));
    xml.writeAttribute(QStringLiteral("tests"), tests);
    xml.writeAttribute(QStringLiteral("failures"), failures);
    xml.writeAttribute(QStringLiteral("errors"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("skipped"), QStringLiteral("0"));
    xml.writeStartElement(QStringLiteral("properties"));
    // The baseline property appears only when a baseline file was given.
    if (baseline) {
        xml.writeEmptyElement(QStringLiteral("property"));
        xml.writeAttribute(QStringLiteral("name"), QStringLiteral("baseline"));
        xml.writeAttribute(QStringLiteral("value"), xmlSafe(outcome.baselineFile));
    }
    for (const IssueRow &row : issues) {
        xml.writeEmptyElement(QStringLiteral("property"));
        // Each issue row becomes a property named "severity: issue", with its count as the value.
        xml.writeAttribute(QStringLiteral("name"), SeverityName(row.severity).toLower() +
                                                       QLatin1String(": ") +
                                                       AuditIssueName(row.kind));
        xml.writeAttribute(QStringLiteral("value"), QString::number(row.count));
    }
    xml.writeEndElement(); // properties
    for (const GateRuleOutcome &rule : outcome.rules) {
        xml.writeStartElement(QStringLiteral("testcase"));
        xml.writeAttribute(QStringLiteral("classname"), QStringLiteral("pagewarden.gate"));
        xml.writeAttribute(QStringLiteral("name"), rule.rule.name);
        if (!rule.passed()) {
            QStringList lines;
            for (const GateOffender &offender : rule.counted)
                lines << offenderLine(offender);
            xml.writeStartElement(QStringLiteral("failure"));
            xml.writeAttribute(QStringLiteral("message"), countedText(rule, baseline));
            xml.writeAttribute(QStringLiteral("type"), rule.rule.name);
            // Offenders are joined with newlines and made XML-safe as one block of text.
            xml.writeCharacters(xmlSafe(lines.join(QLatin1Char('\n'))));
            xml.writeEndElement();
        } else if (!rule.counted.empty()) {
            xml.writeTextElement(QStringLiteral("system-out"), countedText(rule, baseline));
        }
        xml.writeEndElement(); // testcase
    }
    xml.writeEndElement(); // testsuite
    xml.writeEndElement(); // testsuites
    xml.writeEndDocument();
    return bytes + '\n';
}

QByteArray GateReportBytes(GateFormat format, const GateOutcome &outcome, const IssueRows &issues)
{
    // Any format other than Json produces JUnit.
    return format == GateFormat::Json ? GateJson(outcome, issues) : GateJUnit(outcome, issues);
}

} // namespace pw
