// The gate's files for CI systems: well-formed whatever a crawled page holds, and the counts of
// rules with and without a baseline.
#include "gate/gate_report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace pw;

namespace
{

// A title as a crawl may store it: markup, quotes, an ampersand, control characters.
const QString kHostileTitle = QStringLiteral("<b>\"Shoes\" & 'boots'</b> ]]> \x01\x1b end");

// One offender per URL, duplicates kept. Each holds the URL, the hostile title, and a third field
// joining both with a NUL character.
GateFindings Findings(const QStringList &urls, const QString &rule = "duplicate-title")
{
    GateFindings findings;
    for (const QString &url : urls)
        findings[rule].push_back({url, kHostileTitle, url + QChar(0) + kHostileTitle});
    return findings;
}

} // namespace

TEST(GateReport, ParsesRulesAndCountsOnlyWhatTheBaselineLacks)
{
    GateRule rule;
    QString error;
    // Names are lowered ("Status-5XX=3" gives status-5xx with 3), and a missing "=n" means 0. A
    // limit must be plain digits, so signs, a decimal point or an empty value fail, and the bare
    // name "title" is refused.
    const struct {
        const char *text;
        bool ok;
        GateRule rule;
    } cases[] = {
        {"status-4xx", true, {"status-4xx", 0}},
        {"Status-5XX=3", true, {"status-5xx", 3}},
        {"title-is-very-long=0", true, {"title-is-very-long", 0}},
        {"h1-tag-is-empty", true, {"h1-tag-is-empty", 0}},
        {"duplicate-content=12", true, {"duplicate-content", 12}},
        {"status-4xx=-1", false, {}},
        {"status-4xx=+1", false, {}},
        {"status-4xx=", false, {}},
        {"status-4xx=1.5", false, {}},
        {"title", false, {}},
        {"", false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Reset on each pass, so a successful parse is judged on what it wrote and not on what the
        // previous case left.
        rule = {};
        EXPECT_EQ(ParseGateRule(QString::fromLatin1(c.text), &rule, &error), c.ok);
        if (c.ok) {
            EXPECT_EQ(rule, c.rule);
        }
    }
    // Every audit kind has a rule, and the names are all different.
    const QStringList names = GateRuleNames();
    // One rule per audit kind plus five others; the set has as many names as the list only when no
    // name repeats.
    EXPECT_EQ(names.size(), 5 + kAuditKindCount);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());

    // A finding the baseline has counts once less for each time the baseline has it.
    GateFindings now = Findings({"http://s/a", "http://s/b", "http://s/b", "http://s/c"});
    const GateFindings before = Findings({"http://s/b", "http://s/c", "http://s/d"});
    const std::vector<GateRule> rules = {{"duplicate-title", 1}};
    // now has a, b, b, c and the baseline b, c, d. Each baseline finding cancels one match: b
    // cancels one of the two b's, c cancels c, and d matches nothing. That leaves a and one b
    // counted, 2 against a limit of 1, so the rule fails, while found still counts all 4.
    GateOutcome outcome = EvaluateGate(rules, now, &before, "before.db");
    ASSERT_EQ(outcome.rules.size(), 1u);
    EXPECT_EQ(outcome.rules[0].found, 4);
    std::vector<QString> counted;
    for (const GateOffender &offender : outcome.rules[0].counted)
        counted.push_back(offender.url);
    EXPECT_EQ(counted, (std::vector<QString>{"http://s/a", "http://s/b"}));
    EXPECT_EQ(outcome.failedRules(), QStringList{"duplicate-title"});
    // Without a baseline all 4 findings count, and a limit of 4 passes, so a count equal to its
    // limit does not fail the rule.
    outcome = EvaluateGate({{"duplicate-title", 4}}, now);
    EXPECT_TRUE(outcome.passed());
}

TEST(GateReport, JsonAndJUnitAreWellFormedWhateverThePagesHold)
{
    const GateFindings findings = Findings({"http://s/a?x=1&y=<2>", "http://s/b"});
    // No baseline. status-4xx has no findings and still appears as a rule and a JUnit test case.
    const GateOutcome outcome =
        EvaluateGate({{"duplicate-title", 0}, {"status-4xx", 0}}, findings, nullptr);
    IssueRows issues(1);
    issues[0].kind = AuditKind::TitleNotUnique;
    issues[0].severity = AuditSeverity::Warning;
    issues[0].count = 1;

    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(GateJson(outcome, issues), &parseError);
    ASSERT_EQ(parseError.error, QJsonParseError::NoError) << parseError.errorString().toStdString();
    const QJsonObject rule = json["rules"].toArray().at(0).toObject();
    // The title comes back unchanged from the parsed JSON, control characters included.
    EXPECT_EQ(rule["offenders"].toArray().at(0)["detail"].toString(), kHostileTitle);
    EXPECT_EQ(json["issues"].toArray().at(0)["issue"].toString(), "Title is not unique");

    QXmlStreamReader xml(GateJUnit(outcome, issues));
    QString failure;
    QStringList cases;
    // Collects the testcase names in document order and keeps the text of the last failure
    // element.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("testcase"))
            cases << xml.attributes().value("name").toString();
        if (xml.name() == QLatin1String("failure"))
            failure = xml.readElementText();
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(cases, (QStringList{"duplicate-title", "status-4xx"}));
    // Control characters have no place in XML 1.0: each becomes U+FFFD, the rest is kept.
    QString shown = kHostileTitle;
    shown.replace(QChar(0x01), QChar(0xFFFD)).replace(QChar(0x1b), QChar(0xFFFD));
    // Each counted offender appears as URL, two spaces and detail, one per line, with no newline
    // after the last.
    EXPECT_EQ(failure, "http://s/a?x=1&y=<2>  " + shown + "\nhttp://s/b  " + shown);
}
