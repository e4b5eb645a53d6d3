#include "model/records.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace pw;

namespace
{
TInternalUrl entry(const QString &page, qint32 deep = 0)
{
    TInternalUrl e;
    e.FPage = page;
    e.FDeep = deep;
    return e;
}
} // namespace

TEST(InternalUrlList, DuplicateTestIsExactAndCaseSensitive)
{
    InternalUrlList list;
    EXPECT_EQ(list.append(entry("http://a.com/X")), 0);
    EXPECT_EQ(list.append(entry("http://a.com/x")), 1);
    EXPECT_EQ(list.append(entry("http://a.com/X")), -1);
    EXPECT_EQ(list.size(), 2);
    EXPECT_EQ(list.indexOf("http://a.com/x"), 1);
    EXPECT_FALSE(list.contains("http://a.com/x/"));
}

TEST(InternalUrlList, NewEntryIsNotFetchedYet)
{
    InternalUrlList list;
    list.append(entry("http://a.com/"));
    const TInternalUrl e = list.at(0);
    EXPECT_TRUE(e.FTime.isEmpty());
    EXPECT_TRUE(e.FResponse.isEmpty());
    EXPECT_TRUE(e.FContentHash.isEmpty());
    EXPECT_EQ(e.FWords, -1);
    EXPECT_TRUE(list.at(5).FPage.isEmpty()) << "out of range reads give an empty record";
}

TEST(InternalUrlList, ReadersSeeConsistentEntriesWhileAppending)
{
    InternalUrlList list;
    std::thread writer([&] {
        for (int i = 0; i < 20000; ++i)
            list.append(entry(QString::number(i), i));
    });
    qsizetype seen = 0;
    while (seen < 20000) {
        const qsizetype n = list.size();
        for (qsizetype i = seen; i < n; ++i)
            ASSERT_EQ(list.at(i).FPage, QString::number(list.at(i).FDeep));
        // The index has a lock of its own: a row it names is always there to read.
        const QString listed = QString::number(n / 2);
        const qsizetype row = list.indexOf(listed);
        if (row >= 0) {
            ASSERT_EQ(list.at(row).FPage, listed);
        }
        seen = n;
    }
    writer.join();
}

// A copy of the whole list, block after block, must not keep the window from reading a row: a
// reader held out until the copy ended froze the window for as long as it ran.
TEST(InternalUrlList, ReadersDoNotWaitForALongVisit)
{
    InternalUrlList list;
    for (int i = 0; i < 10; ++i)
        list.append(entry(QString::number(i), i));
    std::atomic<bool> visiting = false, read = false, readWhileVisiting = false;
    std::thread visitor([&] {
        list.visit(0, list.size(), [&](qsizetype row, const TInternalUrl &) {
            if (row != 0)
                return;
            visiting = true;
            // Holds the block's lock until the other reader is done, or gives up.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!read && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            readWhileVisiting = read.load();
        });
    });
    while (!visiting)
        std::this_thread::yield();
    EXPECT_EQ(list.at(3).FDeep, 3);
    EXPECT_EQ(list.size(), 10);
    read = true;
    visitor.join();
    EXPECT_TRUE(readWhileVisiting);

    // A writer still waits for readers: the row it changes is never read half-written.
    std::atomic<bool> inside = false, updated = false;
    std::thread reader([&] {
        list.visit(0, 1, [&](qsizetype, const TInternalUrl &) {
            inside = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_FALSE(updated);
        });
    });
    while (!inside)
        std::this_thread::yield();
    list.update(0, [](TInternalUrl &e) { e.FTime = QStringLiteral("0.1"); });
    updated = true;
    reader.join();
    EXPECT_EQ(list.at(0).FTime, QStringLiteral("0.1"));
}

TEST(CategoryList, KeepsFirstAppearanceOrder)
{
    CategoryList cats;
    EXPECT_TRUE(cats.add("blog"));
    EXPECT_TRUE(cats.add("shop"));
    EXPECT_FALSE(cats.add("blog"));
    EXPECT_TRUE(cats.add("Blog"));
    EXPECT_EQ(cats.snapshot(), QStringList({"blog", "shop", "Blog"}));
}

TEST(UrlLengthNoScheme, DropsOnlyLowerCaseHttpPrefixes)
{
    EXPECT_EQ(UrlLengthNoScheme("http://a.com/"), 6);
    EXPECT_EQ(UrlLengthNoScheme("https://a.com/"), 6);
    EXPECT_EQ(UrlLengthNoScheme("HTTP://a.com/"), 13);
    EXPECT_EQ(UrlLengthNoScheme("/local/file.html"), 16);
}
