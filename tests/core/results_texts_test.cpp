/*
 * Checks the texts and image names a results row shows, for pages and links, given their status,
 * word count and locale.
 */
#include "model/result_texts.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

using namespace pw;

TEST(ResultTexts, StatusImageByRange)
{
    // 200–299 gets check-icon, 300–399 redirection, 400–599 exclamation, and -1 gets yellow-error.
    // Any other value, such as 0, 199, 600 or -2, gets no image.
    const std::vector<std::pair<qint64, const char *>> cases = {
        {200, "check-icon"},
        {299, "check-icon"},
        {300, "redirection"},
        {399, "redirection"},
        {400, "exclamation"},
        {599, "exclamation"},
        {-1, "yellow-error"},
        {0, ""},
        {199, ""},
        {600, ""},
        {404, "exclamation"},
        {-2, ""},
    };
    for (const auto &[status, image] : cases)
        EXPECT_EQ(StatusImageName(status), QString::fromLatin1(image)) << status;
}

TEST(ResultTexts, InternalUrlRowShows299As200AndGroupsWordCounts)
{
    TInternalUrl page;
    page.FPage = QStringLiteral("http://s/big");
    page.FLength = QStringLiteral("5");
    page.FResponse = QStringLiteral("299");
    page.FTime = QStringLiteral("1.5");
    page.FWords = 1234567;
    page.FDeep = 3;
    const InternalUrlRowTexts row = InternalUrlRow(page, QLocale(QLocale::English));
    EXPECT_EQ(row.url, page.FPage);
    EXPECT_EQ(row.depth, "3");
    EXPECT_EQ(row.urlLength, "5");
    // The page row shows 299 as "200", while the image still follows the stored value.
    EXPECT_EQ(row.status, "200");
    EXPECT_EQ(row.loadTime, "1.5");
    EXPECT_EQ(row.wordCount, "1,234,567");
    EXPECT_EQ(row.rowImage, "html");
    EXPECT_EQ(row.statusImage, "check-icon");

    // Group separators follow the locale: German groups with dots.
    EXPECT_EQ(InternalUrlRow(page, QLocale(QLocale::German)).wordCount, "1.234.567");
    // The C locale omits group separators by default; the word count still has them.
    EXPECT_EQ(InternalUrlRow(page, QLocale::c()).wordCount, "1,234,567");
}

TEST(ResultTexts, InternalUrlRowOfPagesNotFetchedOrFailed)
{
    TInternalUrl queued;
    queued.FPage = QStringLiteral("http://s/q");
    // A queued page with no response shows no status, word count or image. A failed one shows -1,
    // a word count of 0 and yellow-error.
    const InternalUrlRowTexts q = InternalUrlRow(queued, QLocale::c());
    EXPECT_EQ(q.status, "");
    EXPECT_EQ(q.wordCount, "");
    EXPECT_EQ(q.statusImage, "");

    TInternalUrl failed = queued;
    failed.FResponse = QStringLiteral("-1");
    failed.FWords = 0;
    const InternalUrlRowTexts f = InternalUrlRow(failed, QLocale::c());
    EXPECT_EQ(f.status, "-1");
    EXPECT_EQ(f.wordCount, "0");
    EXPECT_EQ(f.statusImage, "yellow-error");
}

TEST(ResultTexts, LinkRowKeepsTheStoredStatus)
{
    // Unlike the page row, the link row keeps 299 as stored.
    const LinkRowTexts row = LinkRow({"http://s/x", "External", "3", "299"});
    EXPECT_EQ(row.link, "http://s/x");
    EXPECT_EQ(row.type, "External");
    EXPECT_EQ(row.count, "3");
    EXPECT_EQ(row.status, "299");
    EXPECT_EQ(row.statusImage, "check-icon");
    EXPECT_EQ(LinkRow({"http://s/x", "Internal", "1", ""}).statusImage, "");
    EXPECT_EQ(LinkRow({"http://s/x", "Internal", "1", "301"}).statusImage, "redirection");
}
