// Sorting and filtering the result lists: numbers as numbers, text whatever its case, ties in
// list order, status classes.
#include "results/row_keys.h"
#include "results/row_order.h"

#include <gtest/gtest.h>

using namespace pw;

namespace
{

// Builds one crawled page row for the tests; an empty status with words -1 stands for a page
// admitted but not fetched yet, and the length column is filled from the URL by UrlLengthNoScheme,
// so it always agrees with the URL given.
TInternalUrl Page(const QString &url, const QString &status, const QString &time = {},
                  int words = -1, int depth = 0)
{
    TInternalUrl page;
    page.FPage = url;
    page.FResponse = status;
    page.FTime = time;
    page.FWords = words;
    page.FDeep = depth;
    page.FLength = QString::number(UrlLengthNoScheme(url));
    return page;
}

// Orders every row of the list, since the row limit passed is the list's own size; column -1 means
// no sort column, so rows keep list order after filtering.
std::vector<qint32> Order(const InternalUrlList &pages, int column, Qt::SortOrder order,
                          RowFilter filter = {})
{
    return ComputeRowOrder(*PageRowKeys(pages), {column, order, filter}, pages.size());
}

} // namespace

// The classes follow the first digit of the code, and -1 and 0 count as no answer; empty or
// non-numeric text belongs to no class except Any, and 410 is a client error, not a server error.
TEST(RowOrder, StatusClassesOfStatusTexts)
{
    struct Case {
        const char *status;
        StatusClass wanted;
        bool in;
    };
    const Case cases[] = {
        {"200", StatusClass::Success, true},     {"299", StatusClass::Success, true},
        {"301", StatusClass::Redirection, true}, {"200", StatusClass::Redirection, false},
        {"404", StatusClass::ClientError, true}, {"410", StatusClass::ServerError, false},
        {"503", StatusClass::ServerError, true}, {"-1", StatusClass::NoAnswer, true},
        {"0", StatusClass::NoAnswer, true},      {"", StatusClass::NoAnswer, false},
        {"", StatusClass::ClientError, false},   {"", StatusClass::Any, true},
        {"abc", StatusClass::Success, false},    {"404", StatusClass::Any, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StatusInClass(QString::fromLatin1(c.status), c.wanted), c.in)
            << c.status << " class " << int(c.wanted);
}

// Columns 3, 4 and 5 are status, load time and words. Ascending status gives d(-1), c(200),
// e(200), a(404), then b with no status, so an unfetched row sorts above every number; descending
// puts b first but still keeps c before e.
TEST(RowOrder, NumberColumnsSortByValueWithUnfetchedRowsLast)
{
    InternalUrlList pages;
    pages.append(Page("http://s.test/a", "404", "0.3", 10));
    pages.append(Page("http://s.test/b", "", "", -1)); // admitted, not fetched yet
    pages.append(Page("http://s.test/c", "200", "12.5", 900));
    pages.append(Page("http://s.test/d", "-1", "2.0", 9));
    pages.append(Page("http://s.test/e", "200", "0.3", 100));

    EXPECT_EQ(Order(pages, 3, Qt::AscendingOrder), (std::vector<qint32>{3, 2, 4, 0, 1}))
        << "status: -1 < 200 = 200 (list order) < 404 < not fetched";
    EXPECT_EQ(Order(pages, 3, Qt::DescendingOrder), (std::vector<qint32>{1, 0, 2, 4, 3}))
        << "descending keeps equal keys in list order";
    // As text, 12.5 would sort before 2.0 because the first characters compare; by value c comes
    // after d.
    EXPECT_EQ(Order(pages, 4, Qt::AscendingOrder), (std::vector<qint32>{0, 4, 3, 2, 1}))
        << "load time: 0.3 < 2.0 < 12.5, not as text";
    EXPECT_EQ(Order(pages, 5, Qt::AscendingOrder), (std::vector<qint32>{3, 0, 4, 2, 1}))
        << "words: 9 < 10 < 100 < 900, not counted last";
}

// Column 0 is the URL, compared without regard to case: /A, /a-more, /b, /C gives rows 1, 3, 0, 2.
// The status filter keeps rows 1 and 2 before sorting, and descending then lists C before A.
TEST(RowOrder, TextSortsWhateverTheCaseAndTheFilterNarrowsFirst)
{
    InternalUrlList pages;
    pages.append(Page("http://s.test/b", "200"));
    pages.append(Page("http://s.test/A", "404"));
    pages.append(Page("http://s.test/C", "404"));
    pages.append(Page("http://s.test/a-more", "500"));

    EXPECT_EQ(Order(pages, 0, Qt::AscendingOrder), (std::vector<qint32>{1, 3, 0, 2}));
    EXPECT_EQ(Order(pages, 0, Qt::DescendingOrder), (std::vector<qint32>{2, 0, 3, 1}));

    RowFilter clientErrors;
    clientErrors.status = StatusClass::ClientError;
    EXPECT_EQ(Order(pages, 0, Qt::DescendingOrder, clientErrors), (std::vector<qint32>{2, 1}));

    RowFilter text;
    text.text = QStringLiteral("/a");
    EXPECT_EQ(Order(pages, -1, Qt::AscendingOrder, text), (std::vector<qint32>{1, 3}))
        << "contains, whatever the case, in list order";
    // With the bounds 2 and 4 the result holds only row 3, so row 1, which also matches, lies
    // outside them.
    EXPECT_EQ(FilteredRows(*PageRowKeys(pages), text, 2, 4), (std::vector<qint32>{3}));
}

// Rows 0 to 5 hold /5 down to /0. With a limit of 4, only /5, /4, /3 and /2 are ordered, giving 3,
// 2, 1, 0; rows 4 and 5 would sort first but are left out.
TEST(RowOrder, OnlyRowsUnderTheLimitAreOrdered)
{
    // The view has not yet been told of rows past the limit: they must not appear twice.
    InternalUrlList pages;
    for (int i = 0; i < 6; ++i)
        pages.append(Page(QStringLiteral("http://s.test/%1").arg(5 - i), "200"));
    EXPECT_EQ(ComputeRowOrder(*PageRowKeys(pages), {0, Qt::AscendingOrder, {}}, 4),
              (std::vector<qint32>{3, 2, 1, 0}));
}

// Link column 2 is a count held as text ("12", "9", "100") and sorts 9, 12, 100. Column 1 puts
// External before both Internal rows, which stay in list order.
TEST(RowOrder, LinksAndGroupedListsSortTheirNumberColumnsByValue)
{
    FoundLinkList links;
    links.assign({{"http://s.test/x", "Internal", "12", "200"},
                  {"http://s.test/y", "External", "9", ""},
                  {"http://s.test/z", "Internal", "100", "404"}});
    EXPECT_EQ(ComputeRowOrder(*LinkRowKeys(links), {2, Qt::AscendingOrder, {}}, 3),
              (std::vector<qint32>{1, 0, 2}));
    EXPECT_EQ(ComputeRowOrder(*LinkRowKeys(links), {1, Qt::AscendingOrder, {}}, 3),
              (std::vector<qint32>{1, 0, 2}));

    auto grouped = std::make_shared<const GroupedList>(
        GroupedList{{"Home", "3"}, {"about", "20"}, {"Contact", "3"}});
    // Grouped counts 3, 20, 3 descending give the 20 first, then the two 3s in list order; names
    // sort about, Contact, Home without regard to case.
    EXPECT_EQ(ComputeRowOrder(*GroupedRowKeys(grouped), {1, Qt::DescendingOrder, {}}, 3),
              (std::vector<qint32>{1, 0, 2}));
    EXPECT_EQ(ComputeRowOrder(*GroupedRowKeys(grouped), {0, Qt::AscendingOrder, {}}, 3),
              (std::vector<qint32>{1, 2, 0}));
}
