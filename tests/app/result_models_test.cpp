// The virtual list models over the crawl's record lists: batch inserts, row texts and images,
// repaints after a change, and the grouped lists.
#include "dispose.h"
#include "models/categories_model.h"
#include "models/grouped_list_model.h"
#include "models/internal_urls_model.h"
#include "models/links_model.h"
#include "models/summary_model.h"
#include "result_icons.h"
#include "window_fixture.h"

#include <QIcon>
#include <QSignalSpy>
#include <QThread>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace pw;
using namespace pw::test;

namespace
{

// Builds a page record whose length comes from UrlLengthNoScheme, at depth 1, with a load time of
// 0.3 only once a response is set; words of -1 shows as an empty cell.
TInternalUrl Page(const QString &url, const QString &response = {}, qint32 words = -1)
{
    TInternalUrl page;
    page.FPage = url;
    page.FLength = QString::number(UrlLengthNoScheme(url));
    page.FResponse = response;
    page.FWords = words;
    page.FDeep = 1;
    page.FTime = response.isEmpty() ? QString() : QStringLiteral("0.3");
    return page;
}

QString Text(const QAbstractItemModel &model, int row, int column)
{
    return model.index(row, column).data().toString();
}

qint64 IconKey(const QAbstractItemModel &model, int row, int column)
{
    // Icons are compared by cache key, so equal keys mean the model handed out the same icon
    // ResultIcon returns.
    return model.index(row, column).data(Qt::DecorationRole).value<QIcon>().cacheKey();
}

} // namespace

TEST(RecordListModel, NewRowsArePublishedInOneInsertPerSync)
{
    InternalUrlList pages;
    InternalUrlsModel model(pages);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    for (int i = 0; i < 500; ++i)
        pages.append(Page(QStringLiteral("http://a.test/%1").arg(i)));
    // Appending to the list alone leaves rowCount unchanged until syncRowCount publishes the new
    // rows.
    EXPECT_EQ(model.rowCount(), 0) << "the view sees rows only when they are published";
    model.syncRowCount();
    // A second sync with nothing new emits nothing, so one rowsInserted covers rows 0 to 499,
    // which are the signal's second and third arguments.
    model.syncRowCount();
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 499);

    pages.append(Page("http://a.test/more"));
    model.syncRowCount();
    ASSERT_EQ(inserted.size(), 2);
    // The next sync inserts only the new tail, starting at row 500.
    EXPECT_EQ(inserted[1][1].toInt(), 500);
    EXPECT_EQ(model.rowCount(), 501);

    pages.clear();
    model.syncRowCount();
    // An emptied list resets the model instead of removing rows.
    EXPECT_EQ(reset.size(), 1) << "an emptied list resets the view";
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(RecordListModel, InternalUrlRowsShowTheRecordWithStatusImages)
{
    InternalUrlList pages;
    // Four records: 299 with a word count, -1 with none, 301, and one with no response yet.
    pages.append(Page("http://a.test/big", "299", 1234567));
    pages.append(Page("http://a.test/gone", "-1", 0));
    pages.append(Page("http://a.test/moved", "301"));
    pages.append(Page("http://a.test/queued"));
    InternalUrlsModel model(pages);
    model.syncRowCount();
    QLocale::setDefault(QLocale::c());

    EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString(), "Load Time (sec)");
    EXPECT_EQ(Text(model, 0, 0), "http://a.test/big");
    EXPECT_EQ(Text(model, 0, 3), "200") << "a body cut off at 10 MiB shows as 200";
    EXPECT_EQ(IconKey(model, 0, 3), ResultIcon("check-icon").cacheKey());
    EXPECT_EQ(IconKey(model, 0, 0), ResultIcon("html").cacheKey());
    // Status -1 gets the yellow-error image and 301 the redirection image; column 0 carries the
    // html image.
    EXPECT_EQ(IconKey(model, 1, 3), ResultIcon("yellow-error").cacheKey());
    EXPECT_EQ(IconKey(model, 2, 3), ResultIcon("redirection").cacheKey());
    EXPECT_FALSE(model.index(3, 3).data(Qt::DecorationRole).isValid()) << "not fetched yet";
    EXPECT_EQ(Text(model, 3, 5), "") << "word count not counted";
}

TEST(RecordListModel, AChangedRowIsReadAgain)
{
    InternalUrlList pages;
    pages.append(Page("http://a.test/"));
    InternalUrlsModel model(pages);
    model.syncRowCount();
    EXPECT_EQ(Text(model, 0, 3), "");

    // The crawler fills the fields, then reports the row.
    pages.update(0, [](TInternalUrl &page) { page.FResponse = QStringLiteral("404"); });
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.rowsChanged(0, 0);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(Text(model, 0, 3), "404");
    // 404 gets the exclamation image.
    EXPECT_EQ(IconKey(model, 0, 3), ResultIcon("exclamation").cacheKey());
}

TEST(RecordListModel, LinkRowsKeepTheStatusAsProbed)
{
    FoundLinkList links;
    // Link fields in column order: URL, type, count, status.
    links.assign(
        {{"http://a.test/", "Internal", "3", ""}, {"http://b.test/", "External", "1", "299"}});
    LinksModel model(links);
    model.syncRowCount();
    EXPECT_EQ(Text(model, 0, 2), "3");
    EXPECT_EQ(Text(model, 1, 1), "External");
    EXPECT_EQ(Text(model, 1, 3), "299");
    // A link's 299 keeps its own text yet gets the same check image as a 200.
    EXPECT_EQ(IconKey(model, 1, 3), ResultIcon("check-icon").cacheKey());

    // setResponse changes one field; rowsChanged is still needed for the view to read it.
    links.setResponse(0, QStringLiteral("500"));
    model.rowsChanged(0, 0);
    EXPECT_EQ(Text(model, 0, 3), "500");
}

TEST(RecordListModel, AMillionRowsCostOneInsert)
{
    FoundLinkList links;
    std::vector<TFoundlinks> many(1'000'000);
    for (size_t i = 0; i < many.size(); ++i)
        many[i].FPage = QStringLiteral("http://a.test/%1").arg(i);
    links.assign(std::move(many));
    LinksModel model(links);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // resetRows publishes the whole assigned list with one model reset rather than an insert of a
    // million rows.
    model.resetRows();
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(model.rowCount(), 1'000'000);
    EXPECT_EQ(Text(model, 999'999, 0), "http://a.test/999999");
}

TEST(GroupedListModel, ShowsTheRowsOfTheLastRefresh)
{
    GroupedListModel model(QStringLiteral("Title"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Title");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Occurrence");
    // Rows show as given, an empty title included.
    model.setRows({{"", "4"}, {"<Not Checked Yet>", "2"}});
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(Text(model, 0, 0), "");
    EXPECT_EQ(Text(model, 0, 1), "4");
    EXPECT_EQ(Text(model, 1, 0), "<Not Checked Yet>");
}

TEST(SummaryModel, EightRowsThatStartAtZero)
{
    SummaryModel model;
    ASSERT_EQ(model.rowCount(), 8);
    for (int row = 0; row < 8; ++row) {
        // Every one of the eight rows starts at "0" with the arrow image in column 0.
        EXPECT_EQ(Text(model, row, 1), "0");
        EXPECT_EQ(IconKey(model, row, 0), ResultIcon("arrow").cacheKey());
    }
    SummaryValues values;
    values.internalUrls = 12;
    values.h4Tags = 3;
    // Internal URLs is row 0 and H4 Tags row 7; fields left unset stay 0.
    model.setValues(values);
    EXPECT_EQ(Text(model, 0, 0), "Internal URLs");
    EXPECT_EQ(Text(model, 0, 1), "12");
    EXPECT_EQ(Text(model, 7, 0), "H4 Tags");
    EXPECT_EQ(Text(model, 7, 1), "3");
}

namespace
{

// Values handed to the pool to be freed must never be taken apart on the thread that handed
// them over, however fast the pool takes the job.
TEST(DisposeOffThread, NeverFreesOnTheCallingThread)
{
    // Only the instance that still holds freed counts its destruction; a move clears freed in the
    // source, so each value is counted once however often it is moved.
    struct Counted {
        std::atomic<int> *freed = nullptr;
        std::atomic<int> *here = nullptr;
        Qt::HANDLE caller = nullptr;
        Counted(std::atomic<int> *f, std::atomic<int> *h, Qt::HANDLE c)
            : freed(f), here(h), caller(c)
        {
        }
        Counted(Counted &&other) noexcept
            : freed(std::exchange(other.freed, nullptr)), here(other.here), caller(other.caller)
        {
        }
        ~Counted()
        {
            if (!freed)
                return;
            // here counts destructions on the thread that made the value, which must stay 0.
            if (QThread::currentThreadId() == caller)
                ++*here;
            ++*freed;
        }
    };
    std::atomic<int> freed = 0, here = 0;
    constexpr int kValues = 5000;
    for (int i = 0; i < kValues; ++i)
        DisposeOffThread(Counted(&freed, &here, QThread::currentThreadId()));
    // Polls every 5 ms for up to 20 seconds until all 5000 values are freed.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (freed.load() < kValues && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(freed.load(), kValues);
    EXPECT_EQ(here.load(), 0);
}

} // namespace
