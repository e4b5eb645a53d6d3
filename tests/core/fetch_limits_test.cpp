// The 10 MiB cut-off: counted on decoded bytes, so memory stays bounded.
#include "crawl/page_loader.h"
#include "fetch/fetcher.h"
#include "fetch_test_options.h"
#include "local_http_server.h"

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace pw
{
namespace
{

using test::LocalHttpServer;
using test::TestFetchOptions;

// Resident memory of this process in bytes.
qint64 ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : 0;
}

// Samples resident memory while fn runs; returns the growth above the level before it.
template <typename Fn> qint64 PeakGrowthDuring(Fn fn)
{
    const qint64 before = ResidentBytes();
    std::atomic<bool> done{false};
    std::atomic<qint64> peak{before};
    std::thread sampler([&] {
        while (!done) {
            peak = std::max(peak.load(), ResidentBytes());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    fn();
    done = true;
    sampler.join();
    return std::max(peak.load(), ResidentBytes()) - before;
}

class FetchSizeLimit : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        site = new LocalHttpServer;
        // Served compressed as gzip without any help from the server: 50 MiB of 'a' in ~50 KB.
        bomb = new std::string(test::GzipRepeatedByte('a', 50u << 20));
        site->get("/bomb",
                  [](const httplib::Request &, httplib::Response &res) {
                      res.set_header("Content-Encoding", "gzip");
                      res.set_content(*bomb, "application/octet-stream");
                  })
            .get(R"(/size/(\d+))",
                 [](const httplib::Request &req, httplib::Response &res) {
                     res.set_content(std::string(std::stoul(req.matches[1]), 'a'), "text/plain");
                 })
            .get(R"(/gzip-size/(\d+))",
                 [](const httplib::Request &req, httplib::Response &res) {
                     res.set_header("Content-Encoding", "gzip");
                     res.set_content(test::GzipRepeatedByte('a', std::stoul(req.matches[1])),
                                     "text/plain");
                 })
            .get("/endless", [](const httplib::Request &, httplib::Response &res) {
                res.set_chunked_content_provider("application/octet-stream",
                                                 [](size_t, httplib::DataSink &sink) {
                                                     static const std::string chunk(65536, 'a');
                                                     return sink.write(chunk.data(), chunk.size());
                                                 });
            });
        site->start();
    }
    static void TearDownTestSuite()
    {
        delete site;
        delete bomb;
    }
    static inline LocalHttpServer *site = nullptr;
    static inline std::string *bomb = nullptr;
};

TEST_F(FetchSizeLimit, GzipBombIsCutAtTenMebibytesOfDecodedData)
{
    ASSERT_LT(bomb->size(), 1u << 20);
    for (HttpStack stack : {HttpStack::V1, HttpStack::V3}) {
        SCOPED_TRACE(test::StackName(stack));
        FetchResult got;
        const qint64 growth =
            PeakGrowthDuring([&] { got = FetchPage(site->url("/bomb"), TestFetchOptions(stack)); });
        EXPECT_EQ(got.statusCode, 299);
        EXPECT_EQ(got.body.size(), 0);
        EXPECT_FALSE(got.errorMessage.isEmpty());
        // The cut-off buffer (10 MiB) plus the client's own; the whole body would be 50 MiB.
        EXPECT_LT(growth, qint64(24) << 20);
    }
}

TEST_F(FetchSizeLimit, MoreThanTenMebibytesGives299AndNoBody)
{
    const struct {
        qint64 size;
        qint32 status;
    } rows[] = {
        {kFetchSizeLimit, 200},
        {kFetchSizeLimit + 1, 299},
        {11 << 20, 299},
    };
    // The limit counts decoded bytes, whether the body came plain or gzip-compressed.
    for (const QString &route : {QStringLiteral("/size/%1"), QStringLiteral("/gzip-size/%1")}) {
        for (const auto &row : rows) {
            for (HttpStack stack : {HttpStack::V1, HttpStack::V3}) {
                SCOPED_TRACE(route.toStdString() + " " + std::to_string(row.size) + " bytes on " +
                             test::StackName(stack));
                const FetchResult got =
                    FetchPage(site->url(route.arg(row.size)), TestFetchOptions(stack));
                EXPECT_EQ(got.statusCode, row.status);
                EXPECT_EQ(got.body.size(), row.status == 200 ? row.size + 2 : 0);
            }
        }
    }
}

// An answer without end is cut just past the limit, long before any time-out.
TEST_F(FetchSizeLimit, EndlessBodyStopsAtTheLimit)
{
    for (HttpStack stack : {HttpStack::V1, HttpStack::V3}) {
        SCOPED_TRACE(test::StackName(stack));
        const FetchResult got =
            FetchPage(site->url("/endless"), TestFetchOptions(stack, 20000, 20000));
        EXPECT_EQ(got.statusCode, 299);
        EXPECT_EQ(got.body.size(), 0);
    }
}

// A page that is a local file is read with the same cut, and a file past it costs no memory.
TEST_F(FetchSizeLimit, ALocalPageFileIsCutLikeAFetchedBody)
{
    const FetchResult fetched =
        FetchPage(site->url(QStringLiteral("/size/%1").arg(kFetchSizeLimit + 1)),
                  TestFetchOptions(HttpStack::V3));
    ASSERT_EQ(fetched.statusCode, kStatusTooLarge);
    const PageFetcher noFetch = [](const QString &url, const std::atomic<bool> &) {
        ADD_FAILURE() << "fetched " << url.toStdString();
        return FetchResult();
    };
    const std::atomic<bool> stop{false};
    QTemporaryDir dir;
    const struct {
        qint64 size;
        qint32 status;
    } rows[] = {
        {kFetchSizeLimit, 200},
        {kFetchSizeLimit + 1, kStatusTooLarge},
        {qint64(64) << 20, kStatusTooLarge},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::to_string(row.size) + " bytes");
        const QString path = dir.filePath(QStringLiteral("%1.html").arg(row.size));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(file.resize(row.size)); // sparse: no disk nor time spent on it
        }
        LoadedPage page;
        const qint64 growth = PeakGrowthDuring([&] { ReadPage(page, path, noFetch, stop); });
        EXPECT_EQ(page.fetch.statusCode, row.status);
        if (row.status == 200) {
            EXPECT_EQ(page.fetch.body.size(), row.size + 2);
            EXPECT_EQ(page.fetch.errorMessage, QString());
            continue;
        }
        EXPECT_EQ(page.fetch.body.size(), 0);
        EXPECT_EQ(page.fetch.errorMessage, fetched.errorMessage);
        // Read whole, the 64 MiB file would take 64 MiB of bytes and 128 MiB of text.
        EXPECT_LT(growth, qint64(8) << 20);
    }
}

} // namespace
} // namespace pw
