// The issues overview: audit messages counted by kind, with a severity and the pages behind them.
#include "audit/audit_rules.h"
#include "audit/issue_overview.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>
#include <set>

using namespace pw;

namespace
{

// Builds one crawled page with a load time of 0.3, 500 words, a content digest of the given text
// and the given depth. Pages that share a digest text count as duplicate content.
TInternalUrl page(const QString &url, const QString &status, const QString &hash, qint32 deep)
{
    TInternalUrl p;
    p.FPage = url;
    p.FLength = QString::number(UrlLengthNoScheme(url));
    p.FResponse = status;
    p.FTime = QStringLiteral("0.3");
    p.FWords = 500;
    p.FContentHash = ContentDigest(hash);
    p.FDeep = deep;
    return p;
}

// This is the only page URL in the fixture long enough to raise UrlLong, and UrlLong is counted
// once.
const QString kLongUrl = QStringLiteral("http://s/") + QString(90, u'b');

// A small site that fires every rule of the audit at least once.
AuditLines everyRuleFired()
{
    // The pages are built once and shared by every test. Pages c, d and kLongUrl are at depth 3 or
    // 4, which gives the three DepthHigh pages. Page c's status of -1 gives ConnectionError, and
    // d's 404 gives BadStatusCode. Pages a, kLongUrl and e share the digest text "H".
    static const std::vector<TInternalUrl> pages = [] {
        std::vector<TInternalUrl> list = {
            page(QStringLiteral("http://s/a"), QStringLiteral("200"), QStringLiteral("H"), 0),
            page(kLongUrl, QStringLiteral("200"), QStringLiteral("H"), 3),
            page(QStringLiteral("http://s/c"), QStringLiteral("-1"), {}, 3),
            page(QStringLiteral("http://s/d"), QStringLiteral("404"), {}, 4),
            page(QStringLiteral("http://s/e"), QStringLiteral("299"), QStringLiteral("H"), 1),
        };
        // Only page a is slower than the default 0.3, which gives LoadingTimeLong once.
        list[0].FTime = QStringLiteral("2.5");
        // Only kLongUrl is below the default 500 words, which gives FewWords once.
        list[1].FWords = 100;
        return list;
    }();
    // The grouped lists pair a shared text with the number of pages that use it. One shared title
    // gives one TitleNotUnique line, one shared description gives one DescriptionNotUnique line,
    // and two shared headings give two H1NotUnique lines.
    static const GroupedList titles = {{QStringLiteral("Same (x)"), QStringLiteral("2")}};
    static const GroupedList descriptions = {{QStringLiteral("D"), QStringLiteral("3")}};
    static const GroupedList h1Tags = {{QStringLiteral("H"), QStringLiteral("2")},
                                       {QStringLiteral("K"), QStringLiteral("2")}};
    // Page a's row carries a 61-character title, a 161-character description and two headings of
    // 61 and 62 characters on separate lines. That raises TitleLong, DescriptionLong, MultipleH1
    // and H1Long twice. kLongUrl's empty fields and d's empty title account for TitleEmpty twice
    // and for DescriptionEmpty and H1Empty once each.
    const QString long61 = QString(61, u't');
    const std::vector<AuditStoreRow> rows = {
        {QStringLiteral("http://s/a"), long61, QString(161, u'd'),
         long61 + u'\n' + QString(62, u'u'), QStringLiteral("400"), QStringLiteral("200")},
        {kLongUrl, {}, {}, {}, QStringLiteral("100"), QStringLiteral("200")},
        {QStringLiteral("http://s/c"), QStringLiteral("ok"), QStringLiteral("short"),
         QStringLiteral("x"), QStringLiteral("400"), QStringLiteral("200")},
        {QStringLiteral("http://s/d"),
         {},
         QString(60, u'd'),
         QStringLiteral("x"),
         QStringLiteral("400"),
         QStringLiteral("200")},
    };
    AuditInputs inputs;
    inputs.pages = &pages;
    inputs.titles = &titles;
    inputs.descriptions = &descriptions;
    inputs.h1Tags = &h1Tags;
    // The lambda holds its own copy of rows and visits each row in order, reporting success with
    // true.
    inputs.storeRows = [rows](const AuditRowVisitor &visit, QString *) {
        for (const AuditStoreRow &row : rows)
            visit(row);
        return true;
    };
    // The page signals and redirect chains: a blocked page and a noindex page, both linked, a
    // canonical to a 404, a slow page with images without alt; a long chain and a loop.
    inputs.signalRows = [](const AuditSignalVisitor &visit, QString *) {
        AuditSignalRow blocked{"http://a.test/private",
                               "Non-indexable",
                               "blocked by robots.txt",
                               2,
                               10,
                               0,
                               "blocked",
                               {},
                               {},
                               0};
        AuditSignalRow noindex{"http://a.test/n",
                               "Non-indexable",
                               "noindex (meta robots)",
                               1,
                               10,
                               0,
                               "allowed",
                               {},
                               {},
                               0};
        // The slow row points its canonical at a page answering 404. It accounts for
        // CanonicalNotOk, ResponseSlow and ImageWithoutAlt, once each.
        AuditSignalRow slow{"http://a.test/s",
                            "Non-indexable",
                            "canonicalised to x",
                            0,
                            2500,
                            3,
                            "allowed",
                            "http://a.test/gone",
                            "404",
                            0};
        visit(blocked);
        visit(noindex);
        visit(slow);
        return true;
    };
    // A three-hop chain that is not a loop gives RedirectChainLong, and the chain flagged as a
    // loop gives RedirectLoop.
    inputs.chainRows = [](const AuditChainVisitor &visit, QString *) {
        visit({"http://a.test/r1", 3, "http://a.test/end", false});
        visit({"http://a.test/loop", 2, "http://a.test/loop", true});
        return true;
    };
    // Only the audit's lines are kept; the tests below work from these lines alone.
    return ProblemleriGoster(inputs).lines;
}

// Finds the first overview row of a kind by a linear search, or returns nullptr when no line of
// that kind was written.
const IssueRow *rowOf(const IssueRows &rows, AuditKind kind)
{
    for (const IssueRow &row : rows) {
        if (row.kind == kind)
            return &row;
    }
    return nullptr;
}

} // namespace

TEST(IssueOverview, EveryLineTheAuditWritesHasAKindAndEveryKindIsReached)
{
    const AuditLines lines = everyRuleFired();
    std::set<AuditKind> seen;
    for (const AuditLine &line : lines) {
        const auto kind = AuditKindOf(line);
        ASSERT_TRUE(kind.has_value()) << line.text().toStdString();
        // Each line must start with its kind's issue name, which is how AuditKindOf tells the
        // kinds apart.
        EXPECT_TRUE(line.text().startsWith(AuditIssueName(*kind))) << line.text().toStdString();
        seen.insert(*kind);
    }
    // The fixture reaches every kind, so a rule writing a head of its own would fail above.
    EXPECT_EQ(seen.size(), size_t(kAuditKindCount));
    // A line that starts with no issue name has no kind.
    EXPECT_FALSE(AuditKindOf(AuditLine{{{QStringLiteral("Something else "), AuditColor::Black}}}));
}

TEST(IssueOverview, CountsEveryKindBySeverityThenFrequency)
{
    const AuditLines lines = everyRuleFired();
    const IssueRows rows = IssueOverview(lines);

    using enum AuditKind;
    using enum AuditSeverity;
    struct Expected {
        AuditKind kind;
        AuditSeverity severity;
        qsizetype count;
    };
    // Ties keep the order in which the audit writes the kinds.
    const Expected expected[] = {
        {TitleEmpty, Error, 2},
        {ConnectionError, Error, 1},
        {BadStatusCode, Error, 1},
        {CanonicalNotOk, Error, 1},
        {RedirectLoop, Error, 1},
        {DuplicateContent, Warning, 2},
        {H1NotUnique, Warning, 2},
        {H1Long, Warning, 2},
        {LoadingTimeLong, Warning, 1},
        {UrlLong, Warning, 1},
        {ContentLarge, Warning, 1},
        {TitleNotUnique, Warning, 1},
        {DescriptionNotUnique, Warning, 1},
        {TitleLong, Warning, 1},
        {DescriptionLong, Warning, 1},
        {DescriptionEmpty, Warning, 1},
        {DescriptionShort, Warning, 1},
        {MultipleH1, Warning, 1},
        {H1Empty, Warning, 1},
        {NonIndexableLinked, Warning, 1},
        {RedirectChainLong, Warning, 1},
        {ResponseSlow, Warning, 1},
        {ImageWithoutAlt, Warning, 1},
        {BlockedLinked, Warning, 1},
        {DepthHigh, Notice, 3},
        {FewWords, Notice, 1},
    };
    // There is one row for each kind that occurs. Errors come first, then warnings, then notices,
    // and within a severity the higher count comes first. For example, TitleEmpty with 2 leads the
    // errors, and DepthHigh with 3 comes before FewWords with 1.
    ASSERT_EQ(rows.size(), std::size(expected));
    qsizetype total = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(AuditIssueName(expected[i].kind).toStdString());
        EXPECT_EQ(rows[i].kind, expected[i].kind);
        EXPECT_EQ(rows[i].severity, expected[i].severity);
        EXPECT_EQ(rows[i].count, expected[i].count);
        // The count is the number of the audit's lines of that kind.
        EXPECT_EQ(rows[i].count, std::count_if(lines.begin(), lines.end(), [&](const AuditLine &l) {
                      return AuditKindOf(l) == rows[i].kind;
                  }));
        total += rows[i].count;
    }
    // The counts add up to the number of lines, so no line is lost or counted twice.
    EXPECT_EQ(total, qsizetype(lines.size()));
}

TEST(IssueOverview, PagesComeFromTheLinesEachOnceWithTheirDetail)
{
    const IssueRows rows = IssueOverview(everyRuleFired());
    // A kind with no row yields an empty list, so a missing row shows up as a failed comparison
    // rather than a null dereference.
    const auto pagesOf = [&](AuditKind kind) {
        const IssueRow *row = rowOf(rows, kind);
        return row ? row->pages : std::vector<IssuePage>{};
    };
    // Two identical lines for three copies: each page once.
    EXPECT_EQ(pagesOf(AuditKind::DuplicateContent),
              (std::vector<IssuePage>{{QStringLiteral("http://s/a"), {}},
                                      {kLongUrl, {}},
                                      {QStringLiteral("http://s/e"), {}}}));
    // The detail keeps the status code in parentheses.
    EXPECT_EQ(pagesOf(AuditKind::BadStatusCode),
              (std::vector<IssuePage>{{QStringLiteral("http://s/d"), QStringLiteral("(404)")}}));
    EXPECT_EQ(pagesOf(AuditKind::ConnectionError),
              (std::vector<IssuePage>{{QStringLiteral("http://s/c"), {}}}));
    // Two long headings on one page: the page once per heading.
    EXPECT_EQ(
        pagesOf(AuditKind::H1Long),
        (std::vector<IssuePage>{{QStringLiteral("http://s/a"),
                                 QStringLiteral("(61 chars) (") + QString(61, u't') + u')'},
                                {QStringLiteral("http://s/a"),
                                 QStringLiteral("(62 chars) (") + QString(62, u'u') + u')'}}));
    // These are the three pages at depth 3 or more: kLongUrl, c and d.
    EXPECT_EQ(pagesOf(AuditKind::DepthHigh).size(), 3u);

    // The uniqueness lines name texts, not pages.
    const IssueRow *titles = rowOf(rows, AuditKind::TitleNotUnique);
    ASSERT_TRUE(titles);
    EXPECT_TRUE(titles->pages.empty());
    // The shared texts come from the grouped lists, in the order those lists give them.
    EXPECT_EQ(titles->sharedTexts, QStringList{QStringLiteral("Same (x)")});
    const IssueRow *headings = rowOf(rows, AuditKind::H1NotUnique);
    ASSERT_TRUE(headings);
    EXPECT_EQ(headings->sharedTexts, (QStringList{QStringLiteral("H"), QStringLiteral("K")}));
}
