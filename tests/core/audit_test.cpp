/*
 * Runs the audit rules on hand-built crawl records and compares the report lines by their text,
 * and in places by their coloured runs. Page records come from page(), for a URL not yet fetched,
 * or from fetched(), for one that passes every page rule. Store rows reach the audit through an
 * AuditRowSource callback, which visits each row and may fail with an error text.
 * ProblemleriGoster runs every step over one AuditInputs and returns the lines and the errors
 * together.
 */
#include "audit/audit_rules.h"
#include "model/result_texts.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

using namespace pw;

namespace
{

TInternalUrl page(const QString &url)
{
    TInternalUrl p;
    p.FPage = url;
    p.FLength = QString::number(UrlLengthNoScheme(url));
    return p;
}

// A load time of 0.3 and 500 words keep a 200 record under every page threshold, so a case can
// change one field and see only that rule fire.
TInternalUrl fetched(const QString &url, const QString &status, qint32 words = 500)
{
    TInternalUrl p = page(url);
    p.FResponse = status;
    p.FTime = QStringLiteral("0.3");
    p.FWords = words;
    return p;
}

// Flattens the lines of a whole audit into plain strings, one per line.
QStringList texts(const AuditInputs &inputs)
{
    return AuditLineTexts(ProblemleriGoster(inputs).lines);
}

QStringList pageTexts(const TInternalUrl &p)
{
    AuditLines lines;
    AuditPageRecord(p, lines);
    return AuditLineTexts(lines);
}

QStringList storeTexts(const AuditStoreRow &row)
{
    AuditLines lines;
    AuditStoreRecord(row, lines);
    return AuditLineTexts(lines);
}

// The lambda holds its own copy of the rows, so it stays usable after the caller's vector is gone;
// it never sets the error and always reports success.
AuditRowSource rowsOf(std::vector<AuditStoreRow> rows)
{
    return [rows](const AuditRowVisitor &visit, QString *) {
        for (const AuditStoreRow &row : rows)
            visit(row);
        return true;
    };
}

AuditStoreRow storeRow(const QString &title, const QString &description, const QString &h1,
                       const QString &status = QStringLiteral("200"))
{
    return {QStringLiteral("http://s/p"), title, description, h1, QStringLiteral("400"), status};
}

} // namespace

// Pages a, c and e share one hash. The audit writes one line for each repeat, so three pages give
// two lines, and each line lists all three URLs.
TEST(AuditDuplicateContent, RepeatedHashGivesOneLinePerRepeatListingEveryUrl)
{
    std::vector<TInternalUrl> pages;
    for (const char *url : {"http://s/a", "http://s/b", "http://s/c", "http://s/d", "http://s/e"})
        pages.push_back(page(QString::fromLatin1(url)));
    // The hash as the crawl makes it.
    pages[0].FContentHash = pages[2].FContentHash = pages[4].FContentHash =
        ContentDigest(QStringLiteral("DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"));
    // b and d have the empty hash: never reported.
    AuditLines lines;
    AuditDuplicateContent(pages, lines);
    ASSERT_EQ(lines.size(), 2u);
    const QString expected =
        QStringLiteral("Duplicate content URL: http://s/a URL: http://s/c URL: http://s/e");
    EXPECT_EQ(lines[0].text(), expected);
    // Both repeats belong to the same hash, so the second line is identical to the first.
    EXPECT_EQ(lines[1], lines[0]);
    // Seven runs: the black caption, then a black " URL: " and a blue URL for each of the three
    // pages.
    ASSERT_EQ(lines[0].runs.size(), 7u);
    EXPECT_EQ(lines[0].runs[0], (AuditRun{QStringLiteral("Duplicate content"), AuditColor::Black}));
    EXPECT_EQ(lines[0].runs[1], (AuditRun{QStringLiteral(" URL: "), AuditColor::Black}));
    EXPECT_EQ(lines[0].runs[2], (AuditRun{QStringLiteral("http://s/a"), AuditColor::Blue}));
}

// X is met first, at the first page, but Y repeats first, at the third page, before X repeats at
// the fourth; the lines follow the repeats, so Y's line comes first.
TEST(AuditDuplicateContent, LinesFollowTheOrderInWhichRepeatsAreMet)
{
    std::vector<TInternalUrl> pages = {page("http://s/1"), page("http://s/2"), page("http://s/3"),
                                       page("http://s/4")};
    pages[0].FContentHash = pages[3].FContentHash = ContentDigest(QStringLiteral("X"));
    pages[1].FContentHash = pages[2].FContentHash = ContentDigest(QStringLiteral("Y"));
    AuditLines lines;
    AuditDuplicateContent(pages, lines);
    EXPECT_EQ(AuditLineTexts(lines),
              QStringList({"Duplicate content URL: http://s/2 URL: http://s/3",
                           "Duplicate content URL: http://s/1 URL: http://s/4"}));
}

// Each case changes one field of a healthy record. A value equal to its limit (2.0 sec, 80 chars,
// 300 words, depth 2) gives no line, and the next step past it does.
TEST(AuditPageRules, ThresholdsAreStrict)
{
    struct Case {
        const char *name;
        TInternalUrl record;
        QStringList expected;
    };
    const QString url = QStringLiteral("http://s/p");
    // Builds a fetched 200 record and applies one change to it, so every case differs from the
    // healthy record in the fields it names.
    auto with = [&](auto change) {
        TInternalUrl p = fetched(url, QStringLiteral("200"));
        change(p);
        return p;
    };
    const std::vector<Case> cases = {
        {"healthy page", fetched(url, "200"), {}},
        {"load 2.0", with([](auto &p) { p.FTime = "2.0"; }), {}},
        {"load 2.1",
         with([](auto &p) { p.FTime = "2.1"; }),
         {"Loading time is very long (2.1 sec) URL: http://s/p"}},
        {"length 80", with([](auto &p) { p.FLength = "80"; }), {}},
        {"length 81",
         with([](auto &p) { p.FLength = "81"; }),
         {"URL is very long (81 chars) URL: http://s/p"}},
        {"status 399", with([](auto &p) { p.FResponse = "399"; }), {}},
        {"status 400",
         with([](auto &p) { p.FResponse = "400"; }),
         {"Bad status code (400) URL: http://s/p"}},
        {"status -1",
         with([](auto &p) { p.FResponse = "-1"; }),
         {"Connection error URL: http://s/p"}},
        {"status 299",
         with([](auto &p) { p.FResponse = "299"; }),
         {"Content is very large (>10 MB) URL: http://s/p"}},
        {"299 words",
         with([](auto &p) { p.FWords = 299; }),
         {"Very few words (299) URL: http://s/p"}},
        {"300 words", with([](auto &p) { p.FWords = 300; }), {}},
        {"few words on 201",
         with([](auto &p) {
             // The few-words rule fires only on status 200, so 5 words on a 201 give no line.
             p.FResponse = "201";
             p.FWords = 5;
         }),
         {}},
        {"words not counted", with([](auto &p) { p.FWords = -1; }), {}},
        {"depth 2", with([](auto &p) { p.FDeep = 2; }), {}},
        {"depth 3",
         with([](auto &p) { p.FDeep = 3; }),
         {"Crawl depth is very high (3) URL: http://s/p"}},
        {"malformed numbers count as 0",
         with([](auto &p) {
             // Text that does not parse counts as 0, which is under every threshold, so no rule
             // fires.
             p.FTime = "slow";
             p.FLength = "x";
             p.FResponse = "abc";
         }),
         {}},
        {"not fetched yet: length and depth only",
         [&] {
             // With no status and no load time only the length and depth rules can fire; the URL
             // is 93 characters long, as worked out in page().
             TInternalUrl p = page(url + QString(90, u'x'));
             p.FDeep = 4;
             return p;
         }(),
         {"URL is very long (93 chars) URL: http://s/p" + QString(90, u'x'),
          "Crawl depth is very high (4) URL: http://s/p" + QString(90, u'x')}},
        {"rules fire in table order",
         with([](auto &p) {
             p.FTime = "9.9";
             p.FLength = "99";
             p.FResponse = "500";
             p.FDeep = 7;
         }),
         {"Loading time is very long (9.9 sec) URL: http://s/p",
          "URL is very long (99 chars) URL: http://s/p", "Bad status code (500) URL: http://s/p",
          "Crawl depth is very high (7) URL: http://s/p"}},
    };
    // The case name labels a failure, since the records themselves print poorly.
    for (const Case &c : cases)
        EXPECT_EQ(pageTexts(c.record), c.expected) << c.name;
}

// Only the value in parentheses is red; the caption and " URL: " are black and the URL is blue.
TEST(AuditPageRules, RunsAndColours)
{
    TInternalUrl p = fetched(QStringLiteral("http://s/p"), QStringLiteral("404"));
    AuditLines lines;
    AuditPageRecord(p, lines);
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<AuditRun> expected = {
        {QStringLiteral("Bad status code "), AuditColor::Black},
        {QStringLiteral("(404)"), AuditColor::Red},
        {QStringLiteral(" URL: "), AuditColor::Black},
        {QStringLiteral("http://s/p"), AuditColor::Blue},
    };
    EXPECT_EQ(lines[0].runs, expected);
}

// Older projects crawled under a decimal-comma locale hold "2,5"; both marks are read.
TEST(AuditPageRules, LoadTimeIsReadWithEitherDecimalMark)
{
    // A value with a comma as its decimal mark is read like one with a point; a value holding both
    // marks does not fire.
    const struct {
        const char *time;
        bool fires;
    } cases[] = {
        {"2,5", true}, {"2.5", true}, {"2,0", false}, {"2.0", false}, {"1,234.5", false},
    };
    for (const auto &c : cases) {
        TInternalUrl p = fetched(QStringLiteral("http://s/p"), QStringLiteral("200"));
        p.FTime = QString::fromLatin1(c.time);
        const QStringList expected =
            c.fires ? QStringList{"Loading time is very long (" + p.FTime + " sec) URL: http://s/p"}
                    : QStringList{};
        EXPECT_EQ(pageTexts(p), expected) << c.time;
    }
}

// A caption is reported only when its count is above 1 and the caption is neither
// NotCheckedYetText nor an empty title; an empty H1 caption is still reported. The count "x" does
// not parse, so "Bad" gives no line. The lines come for titles first, then descriptions, then H1.
TEST(AuditUniqueness, CaptionTestsAndOrder)
{
    const GroupedList titles = {
        {NotCheckedYetText(), "5"}, {"", "4"}, {"Home", "3"}, {"Once", "1"}, {"Bad", "x"}};
    const GroupedList descriptions = {{"Shared", "2"}};
    const GroupedList h1 = {{"", "2"}, {"Welcome", "2"}};
    AuditLines lines;
    AuditUniqueness(titles, descriptions, h1, lines);
    EXPECT_EQ(AuditLineTexts(lines),
              QStringList({"Title is not unique (Home)", "Description is not unique (Shared)",
                           "H1 tag is not unique ()", "H1 tag is not unique (Welcome)"}));
    ASSERT_EQ(lines[0].runs.size(), 2u);
    EXPECT_EQ(lines[0].runs[1], (AuditRun{QStringLiteral("(Home)"), AuditColor::Red}));
}

// Limits are strict: a title or H1 line over 60 characters and a description over 160 or under 50
// give a line. Empty fields are reported only on status 200 here, not on 404 or 301.
TEST(AuditStoreRules, TitleDescriptionAndH1Thresholds)
{
    const QString t61(61, u'T'), d161(161, u'D'), d49(49, u'd'), d50(50, u'd'), h61(61, u'H');
    const QString ok = QStringLiteral("A description that is comfortably longer than fifty chars");
    struct Case {
        const char *name;
        AuditStoreRow row;
        QStringList expected;
    };
    const QString u = QStringLiteral(" URL: http://s/p");
    const std::vector<Case> cases = {
        {"healthy", storeRow("Title", ok, "Head"), {}},
        {"title 60", storeRow(QString(60, u'T'), ok, "Head"), {}},
        {"title 61",
         storeRow(t61, ok, "Head"),
         {"Title is very long (61 chars) (" + t61 + ")" + u}},
        {"empty fields on 2xx",
         storeRow("", "", ""),
         {"Title is empty (0 chars)" + u, "Description is empty (0 chars)" + u,
          "H1 tag is empty (0 chars)" + u}},
        {"empty fields on 404", storeRow("", "", "", "404"), {}},
        {"empty fields on 301", storeRow("", "", "", "301"), {}},
        {"description 161",
         storeRow("Title", d161, "Head"),
         {"Description is very long (161 chars) (" + d161 + ")" + u}},
        {"description 50", storeRow("Title", d50, "Head"), {}},
        {"description 49",
         storeRow("Title", d49, "Head"),
         {"Description is very short (49 chars) (" + d49 + ")" + u}},
        {"two long H1 lines",
         storeRow("Title", ok, h61 + "\r\n" + h61),
         {"H1 tag is very long (61 chars) (" + h61 + ")" + u,
          "H1 tag is very long (61 chars) (" + h61 + ")" + u, "Multiple H1 tags exist (2)" + u}},
        {"H1 lines end at CR, LF and CR LF; empty lines do not count",
         storeRow("Title", ok, "a\rb\n\nc\r\n"),
         {"Multiple H1 tags exist (3)" + u}},
        {"not fetched yet", {"http://s/p", "", "", "", "", "200"}, {}},
        {"missing status counts as 0", {"http://s/p", "", "", "", "0", ""}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(storeTexts(c.row), c.expected) << c.name;
}

// The long-title line has five runs: the caption, the red count with a trailing space, the navy
// title in parentheses, then " URL: " and the blue URL.
TEST(AuditStoreRules, LongTitleRuns)
{
    const QString title(64, u'x');
    AuditLines lines;
    AuditStoreRecord(storeRow(title, QString(60, u'd'), "h"), lines);
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<AuditRun> expected = {
        {QStringLiteral("Title is very long "), AuditColor::Black},
        {QStringLiteral("(64 chars) "), AuditColor::Red},
        {u'(' + title + u')', AuditColor::Navy},
        {QStringLiteral(" URL: "), AuditColor::Black},
        {QStringLiteral("http://s/p"), AuditColor::Blue},
    };
    EXPECT_EQ(lines[0].runs, expected);
}

TEST(AuditStoreRules, LengthsCountUtf16CodeUnits)
{
    // 31 characters above U+FFFF are 62 code units: a long title.
    QString title;
    // Each emoji is one character but two UTF-16 code units, so the 31 characters count as 62,
    // over the 60 limit.
    for (int i = 0; i < 31; ++i)
        title += QString::fromUcs4(U"\U0001F600");
    EXPECT_EQ(storeTexts(storeRow(title, QString(60, u'd'), "h")),
              QStringList{"Title is very long (62 chars) (" + title + ") URL: http://s/p"});
}

// The steps run in the order duplicate content, page rules, uniqueness, store rules, and their
// lines are appended in that order.
TEST(ProblemleriGoster, StepsRunInOrder)
{
    std::vector<TInternalUrl> pages = {fetched("http://s/a", "404"), fetched("http://s/b", "200")};
    pages[0].FContentHash = pages[1].FContentHash = ContentDigest(QStringLiteral("h"));
    const GroupedList titles = {{"Same", "2"}};
    AuditInputs inputs;
    inputs.pages = &pages;
    inputs.titles = &titles;
    // This row's status is 404, so its empty title and H1 give no line, yet the 4-character
    // description is still reported as short: the length rules do not depend on the status.
    inputs.storeRows = rowsOf({{"http://s/a", "", "desc", "", "0", "404"}});
    EXPECT_EQ(texts(inputs),
              QStringList({"Duplicate content URL: http://s/a URL: http://s/b",
                           "Bad status code (404) URL: http://s/a", "Title is not unique (Same)",
                           "Description is very short (4 chars) (desc) URL: http://s/a"}));
}

// The failing source still lets the page step report, and its error text comes back with the
// prefix "Exception raised with message: ".
TEST(ProblemleriGoster, FailedStoreQueryKeepsTheOtherStepsAndReportsTheError)
{
    const std::vector<TInternalUrl> pages = {fetched("http://s/a", "500")};
    AuditInputs inputs;
    inputs.pages = &pages;
    inputs.storeRows = [](const AuditRowVisitor &, QString *error) {
        *error = QStringLiteral("no such table: PAGES");
        return false;
    };
    const AuditResult result = ProblemleriGoster(inputs);
    EXPECT_EQ(AuditLineTexts(result.lines), QStringList{"Bad status code (500) URL: http://s/a"});
    EXPECT_EQ(result.errors, QStringList{"Exception raised with message: no such table: PAGES"});
}

// A crawl that breaks no rule gives no lines and an empty plain text. Once two failing pages are
// added, the plain text holds one line per problem, each ending in CR LF.
TEST(ProblemleriGoster, CleanCrawlHasNoLinesAndCopyAllEndsEveryLineWithCrLf)
{
    std::vector<TInternalUrl> pages = {fetched("http://s/", "200")};
    AuditInputs inputs;
    inputs.pages = &pages;
    inputs.storeRows = rowsOf({storeRow("Title", QString(60, u'd'), "Head")});
    const AuditResult clean = ProblemleriGoster(inputs);
    EXPECT_TRUE(clean.lines.empty());
    EXPECT_TRUE(AuditPlainText(clean.lines).isEmpty());

    pages.push_back(fetched("http://s/x", "-1"));
    pages.push_back(fetched("http://s/y", "-1"));
    EXPECT_EQ(AuditPlainText(ProblemleriGoster(inputs).lines),
              "Connection error URL: http://s/x\r\nConnection error URL: http://s/y\r\n");
}
