/*
 * Names the gate rules: five fixed page rules and one rule derived from each audit kind's issue
 * name. Also parses "RULE" or "RULE=N" text into a GateRule, checked against that list of names.
 */
#include "gate/gate_rule.h"

namespace pw
{

const QStringList &GatePageRuleNames()
{
    static const QStringList names = {"status-4xx", "status-5xx", "no-answer", "missing-title",
                                      "duplicate-title"};
    return names;
}

QString GateAuditRuleName(AuditKind kind)
{
    QString name;
    // Letters and digits are kept in lower case. Any run of other characters becomes one "-", so
    // "Title is very long" gives "title-is-very-long".
    for (const QChar c : AuditIssueName(kind).toLower()) {
        if (c.isLetterOrNumber())
            name += c;
        else if (!name.endsWith(u'-'))
            name += u'-';
    }
    return name;
}

std::optional<AuditKind> GateAuditKindOf(const QString &ruleName)
{
    for (const AuditKindInfo &info : AuditKinds()) {
        // Builds each kind's name in turn until one equals the rule name, which must already be in
        // lower case.
        if (GateAuditRuleName(info.kind) == ruleName)
            return info.kind;
    }
    return std::nullopt;
}

QStringList GateRuleNames()
{
    QStringList names = GatePageRuleNames();
    for (const AuditKindInfo &info : AuditKinds())
        names << GateAuditRuleName(info.kind);
    return names;
}

bool ParseGateRule(const QString &text, GateRule *rule, QString *error)
{
    const qsizetype eq = text.indexOf(u'=');
    // Without "=" the whole text is the name. The name is trimmed and lower-cased before the
    // lookup.
    const QString name = (eq < 0 ? text : text.left(eq)).trimmed().toLower();
    if (!GateRuleNames().contains(name)) {
        *error = QStringLiteral("unknown rule \"%1\" (allowed: %2)")
                     .arg(name, GateRuleNames().join(QStringLiteral(", ")));
        return false;
    }
    qint64 allowed = 0;
    if (eq >= 0) {
        bool number = false;
        const QString count = text.mid(eq + 1).trimmed();
        allowed = count.toLongLong(&number);
        // toLongLong accepts a leading "+", so it is refused here. An empty count such as
        // "status-4xx=" fails the conversion.
        if (!number || allowed < 0 || count.startsWith(u'+')) {
            *error = QStringLiteral("the allowed count of %1 must be a whole number from 0 up, "
                                    "got \"%2\"")
                         .arg(name, count);
            return false;
        }
    }
    *rule = {name, allowed};
    return true;
}

} // namespace pw
