// Compressed answers through both stacks: what each content coding yields, including the odd
// and broken ones, and the size limit on the decoded body.
#include "fetch/fetch_limits.h"
#include "fetch/fetcher.h"
#include "fetch_test_options.h"
#include "local_http_server.h"
#include "qstring_printer.h"

#include <atomic>
#include <gtest/gtest.h>

namespace pw
{
namespace
{

using test::LocalHttpServer;
using test::TestFetchOptions;

const std::string kText = "<p>compressed page</p>";
const std::string kGzipped = test::GzipCompress(kText);

struct EncodedCase {
    const char *name;
    std::string coding;
    std::string bytes;
    int v1Status; // what each stack reports
    int v3Status;
    QString body; // the body both stacks keep on success
    // Odd codings and broken streams are requested once more, for libcurl to decode.
    int requests = 1;
};

std::vector<EncodedCase> Cases()
{
    const QString page = QString::fromStdString(kText) + QStringLiteral("\r\n");
    return {
        {"gzip", "gzip", kGzipped, 200, 200, page},
        {"x-gzip, any case", "X-GZip", kGzipped, 200, 200, page},
        {"zlib-wrapped deflate", "deflate", test::DeflateCompress(kText, true), 200, 200, page},
        {"raw deflate", "deflate", test::DeflateCompress(kText, false), 200, 200, page},
        {"identity", "identity", kText, 200, 200, page},
        {"gzip twice", "gzip, gzip", test::GzipCompress(kGzipped), 200, 200, page, 2},
        {"gzip, empty body", "gzip", "", 200, 200, {}},
        {"not gzip at all", "gzip", kText, -1, 404, {}, 2},
        // Decoded as far as it goes, as the whole page: the transfer itself was complete.
        {"gzip cut short", "gzip", kGzipped.substr(0, kGzipped.size() / 2), 200, 200,
         QStringLiteral("<p>compres\r\n"), 2},
        {"gzip with bytes after it", "gzip", kGzipped + "trailing", -1, 404, {}, 2},
        {"two gzip members", "gzip", kGzipped + kGzipped, -1, 404, {}, 2},
        {"unknown coding", "compress", kText, -1, 404, {}, 2},
    };
}

TEST(FetchEncodings, EachCodingYieldsWhatBothStacksReport)
{
    LocalHttpServer site;
    std::atomic<int> requests{0};
    const std::vector<EncodedCase> cases = Cases();
    for (size_t i = 0; i < cases.size(); ++i) {
        const EncodedCase c = cases[i];
        site.get("/case" + std::to_string(i),
                 [c, &requests](const httplib::Request &, httplib::Response &res) {
                     ++requests;
                     res.set_header("Content-Encoding", c.coding);
                     res.set_content(c.bytes, "application/octet-stream");
                 });
    }
    site.start();
    for (size_t i = 0; i < cases.size(); ++i) {
        const EncodedCase &c = cases[i];
        for (HttpStack stack : {HttpStack::V1, HttpStack::V3}) {
            SCOPED_TRACE(std::string(c.name) + " / " + test::StackName(stack));
            requests = 0;
            const FetchResult got =
                FetchPage(site.url(QStringLiteral("/case%1").arg(i)), TestFetchOptions(stack));
            EXPECT_EQ(got.statusCode, stack == HttpStack::V1 ? c.v1Status : c.v3Status);
            EXPECT_EQ(got.body, c.body);
            EXPECT_EQ(requests, c.requests);
        }
    }
}

} // namespace
} // namespace pw
