// The look-ups behind the detail panes and the two info windows, on a small project.
#include "lookup/detail_lookup.h"
#include "qstring_printer.h"
#include "store/project_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pw;

namespace
{

using Rows = std::vector<QStringList>;

// Every test works on the same in-memory project, filled in SetUp with four page rows, six links
// and eight tags.
class DetailLookupTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_store.openForCrawl(DatabaseLocation::Memory, QString(),
                                         m_dir.filePath("work.db"), &error))
            << error.toStdString();
        // a links to b twice and to an outside URL once, and b links to itself. c has one link
        // with no target, and one "Orphan" link to b has no source.
        const QString a = "http://s/a", b = "http://s/b", c = "http://s/c";
        page(a, "Rock 'n' roll", "About rock");
        page(b, "Rock 'n' roll", "");
        // c's first row carries the placeholder title, which the TitlePages case looks up
        // literally.
        page(c, "<Not Checked Yet>", "Other");
        // The same page stored twice: the last row is the one shown.
        page(c, "Second", "Second description");
        link(a, b, "Next", "Internal", "Follow");
        link(a, b, "Next", "Internal", "Follow"); // twice on the page: two rows
        link(a, "http://x/", "Out", "External", "NoFollow");
        link(b, "http://s/b", "Next", "Internal", "Follow");
        link(c, "", "Next", "Internal", "Follow");   // no target: left out of the windows
        link("", b, "Orphan", "Internal", "Follow"); // no source: left out of the sources
        // a's H1s are out of alphabetical order and repeat "Welcome". A look-up that sorted or
        // removed duplicates would fail the h1 check below.
        tag(a, "H1", "Welcome");
        tag(a, "H1", "Again");
        tag(a, "H1", "Welcome");
        tag(a, "H1", "Zebra");
        tag(a, "H1", "Apple");
        tag(a, "H2", "Sub");
        tag(b, "H1", "Welcome");
        tag(b, "H3", "Deep");
    }

    // Values are bound as parameters, so quotes such as those in "Rock 'n' roll" need no escaping.
    void page(const QString &url, const QString &title, const QString &description)
    {
        execute("INSERT INTO PAGES (URL, TITLE, DESCRIPTION) VALUES (?, ?, ?);",
                {url, title, description});
    }
    void link(const QString &source, const QString &target, const QString &anchor,
              const QString &type, const QString &follow)
    {
        execute("INSERT INTO LINKS (URL, LINK, ANCHOR, TYPE, FOLLOW) VALUES (?, ?, ?, ?, ?);",
                {source, target, anchor, type, follow});
    }
    void tag(const QString &url, const QString &name, const QString &value)
    {
        execute("INSERT INTO TAGS (URL, TAG, VALUE) VALUES (?, ?, ?);", {url, name, value});
    }
    // ASSERT_TRUE in a void helper returns only from the helper. A failed insert is still recorded
    // as a failure, but SetUp carries on.
    void execute(const char *sql, const QStringList &values)
    {
        QString error;
        ASSERT_TRUE(m_store.execute(QString::fromLatin1(sql), values, &error))
            << error.toStdString();
    }

    QTemporaryDir m_dir;
    ProjectStore m_store;
};

} // namespace

TEST_F(DetailLookupTest, PageDetailsTakeTheLastRowAndListTheHeadings)
{
    QString error;
    ASSERT_TRUE(CreateLookupIndexes(m_store, &error)) << error.toStdString();
    const DetailRows a = LookUpDetail(m_store, DetailKind::Page, "http://s/a");
    ASSERT_TRUE(a.ok) << a.error.toStdString();
    EXPECT_EQ(a.page.title, "Rock 'n' roll");
    EXPECT_EQ(a.page.description, "About rock");
    // Headings come back in stored order, with duplicates kept.
    EXPECT_EQ(a.page.h1, QStringList({"Welcome", "Again", "Welcome", "Zebra", "Apple"}));
    EXPECT_EQ(a.page.h2, QStringList{"Sub"});

    const DetailRows c = LookUpDetail(m_store, DetailKind::Page, "http://s/c");
    EXPECT_EQ(c.page.title, "Second");
    EXPECT_EQ(c.page.description, "Second description");
    // Neither of c's rows has tags, so its H1 list is empty.
    EXPECT_TRUE(c.page.h1.isEmpty());

    // An unknown URL is not an error: ok is set and every field is empty.
    const DetailRows none = LookUpDetail(m_store, DetailKind::Page, "http://s/none");
    EXPECT_TRUE(none.ok);
    EXPECT_TRUE(none.page.title.isEmpty());
}

TEST_F(DetailLookupTest, RowsOfEachKind)
{
    const struct {
        const char *name;
        DetailKind kind;
        QString key;
        Rows expected;
    } cases[] = {
        {"sources of a link, without the empty source",
         DetailKind::LinkSources,
         "http://s/b",
         {{"http://s/a", "Next", "Follow"},
          {"http://s/a", "Next", "Follow"},
          {"http://s/b", "Next", "Follow"}}},
        {"a title with a single quote",
         DetailKind::TitlePages,
         "Rock 'n' roll",
         {{"http://s/a"}, {"http://s/b"}}},
        {"the placeholder caption is only itself",
         DetailKind::TitlePages,
         "<Not Checked Yet>",
         {{"http://s/c"}}},
        {"a description", DetailKind::DescriptionPages, "About rock", {{"http://s/a"}}},
        {"an empty description lists the pages without one",
         DetailKind::DescriptionPages,
         "",
         {{"http://s/b"}}},
        {"an H1 on two pages, twice on one",
         DetailKind::H1Pages,
         "Welcome",
         {{"http://s/a"}, {"http://s/a"}, {"http://s/b"}}},
        {"an H3", DetailKind::H3Pages, "Deep", {{"http://s/b"}}},
        {"an H1 text is not an H2", DetailKind::H2Pages, "Welcome", {}},
        {"anchor targets, most frequent first, none empty",
         DetailKind::AnchorTargets,
         "Next",
         {{"http://s/b", "3"}}},
        {"a page's links, twice where linked twice",
         DetailKind::PageLinks,
         "http://s/a",
         {{"http://s/b", "Next", "Internal", "Follow"},
          {"http://s/b", "Next", "Internal", "Follow"},
          {"http://x/", "Out", "External", "NoFollow"}}},
        {"a page's links leave out empty targets", DetailKind::PageLinks, "http://s/c", {}},
        {"an anchor's occurrences",
         DetailKind::AnchorLinks,
         "Next",
         {{"http://s/a", "http://s/b", "Internal", "Follow", "Next"},
          {"http://s/a", "http://s/b", "Internal", "Follow", "Next"},
          {"http://s/b", "http://s/b", "Internal", "Follow", "Next"}}},
    };
    // Every case runs before and after the indexes exist, so results must not depend on them.
    for (bool indexed : {false, true}) {
        if (indexed) {
            QString error;
            ASSERT_TRUE(CreateLookupIndexes(m_store, &error)) << error.toStdString();
            // A second call must also succeed, so creating the indexes can be repeated.
            ASSERT_TRUE(CreateLookupIndexes(m_store, &error)) << "a second time changes nothing";
        }
        for (const auto &c : cases) {
            const DetailRows found = LookUpDetail(m_store, c.kind, c.key);
            ASSERT_TRUE(found.ok) << found.error.toStdString();
            EXPECT_EQ(found.rows, c.expected) << c.name << (indexed ? ", indexed" : "");
        }
    }
}

TEST_F(DetailLookupTest, IndexesServeTheLookups)
{
    QString error;
    // Each statement below has the same shape as one behind a look-up, with 'x' as the key.
    ASSERT_TRUE(CreateLookupIndexes(m_store, &error)) << error.toStdString();
    // Served by an index, and in stored order without a sort.
    const char *const lookups[] = {
        "SELECT * FROM LINKS where LINK='x' ORDER BY ID;",
        "SELECT * FROM LINKS where ANCHOR='x' ORDER BY ID;",
        "SELECT LINK, COUNT(*) AS HOWMANY FROM LINKS where ANCHOR='x' group by LINK;",
        "SELECT VALUE FROM TAGS where TAG='H1' AND URL='x' ORDER BY ID;",
        "SELECT * FROM TAGS where TAG='H1' AND VALUE='x' ORDER BY ID;",
    };
    for (const char *sql : lookups) {
        QString plan;
        // EXPLAIN QUERY PLAN yields one row per plan step. Their "detail" texts are joined line by
        // line, and returning true keeps the iteration going.
        ASSERT_TRUE(m_store.forEachRow(
            QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromLatin1(sql), {},
            [&](const StoreCursor &row) {
                plan += row.text(row.columnIndex(QStringLiteral("detail"))) + u'\n';
                return true;
            },
            &error))
            << error.toStdString();
        // Either a plain or a covering index is accepted.
        EXPECT_TRUE(plan.contains(QLatin1String("USING INDEX")) ||
                    plan.contains(QLatin1String("USING COVERING INDEX")))
            << sql << "\n"
            << plan.toStdString();
        // With no temporary B-tree for ORDER BY, rows come straight from the index in ID order.
        EXPECT_FALSE(plan.contains(QLatin1String("TEMP B-TREE FOR ORDER BY")))
            << sql << "\n"
            << plan.toStdString();
    }
}

TEST_F(DetailLookupTest, AFailedLookUpShowsNothingAndSaysWhy)
{
    // Once the store is closed, the look-up must fail with ok false, a message, and no rows.
    m_store.close();
    const DetailRows found = LookUpDetail(m_store, DetailKind::PageLinks, "http://s/a");
    EXPECT_FALSE(found.ok);
    EXPECT_FALSE(found.error.isEmpty());
    EXPECT_TRUE(found.rows.empty());
}
