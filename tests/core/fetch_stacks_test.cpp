// The status table of both stacks, observed against a local server.
#include "fetch/body_text.h"
#include "fetch/fetcher.h"
#include "fetch_test_options.h"
#include "local_http_server.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace pw
{
namespace
{

using test::LocalHttpServer;
using test::Redirect;
using test::Respond;
using test::TestFetchOptions;

// The server sends these three paragraphs separated by a lone \n and a lone \r with no final line
// end. Each row expects the body with every line ending as \r\n and a closing \r\n added.
const QString kPage = QStringLiteral("<p>one</p>\r\n<p>two</p>\r\n<p>three</p>\r\n");

// One server serves every test of the suite. It is created and started once in SetUpTestSuite and
// deleted in TearDownTestSuite, so routes must all be registered before start().
class FetchStacks : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        site = new LocalHttpServer;
        site->get("/page", Respond(200, "<p>one</p>\n<p>two</p>\r<p>three</p>"))
            .get("/missing", Respond(404, "<h1>Not here</h1>"))
            .get("/auth", Respond(401, "<p>login</p>"))
            .get("/proxy-auth", Respond(407, "<p>proxy login</p>"))
            .get("/root-relative", Redirect(301, "/page"))
            .get("/relative", Redirect(302, "page"))
            .get("/scheme-relative",
                 [](const httplib::Request &req, httplib::Response &res) {
                     // The Location is built when the request arrives, from the port the server
                     // really got. Its host is localhost, so the expected target is `local`, not
                     // `base`.
                     Redirect(302, "//localhost:" + std::to_string(site->port()) + "/page")(req,
                                                                                            res);
                 })
            .get("/caf\xC3\xA9 menu", Respond(200, "<p>spaced</p>"))
            .get("/to-file", Redirect(302, "file:///etc/passwd"))
            .get("/to-ftp", Redirect(301, "ftp://127.0.0.1/x"))
            .get(R"(/loop/(\d+))",
                 [](const httplib::Request &req, httplib::Response &res) {
                     // Each /loop/n redirects to /loop/n+1, so the chain never ends. V1 reports
                     // the first hop, /loop/1. V3 follows hops until it gives up with the target
                     // /loop/5.
                     const int n = std::stoi(req.matches[1]);
                     res.status = 302;
                     res.set_header("Location", "/loop/" + std::to_string(n + 1));
                 })
            .get("/echo", [](const httplib::Request &req, httplib::Response &res) {
                // The user agent, HTTP version and Accept-Encoding header are joined with '|' into
                // one body, so a single fetch shows all three.
                res.set_content(req.get_header_value("User-Agent") + "|" + req.version + "|" +
                                    req.get_header_value("Accept-Encoding"),
                                "text/plain");
            });
        site->start();
    }
    static void TearDownTestSuite()
    {
        delete site;
        // Reset so that no dangling pointer is left between suites.
        site = nullptr;
    }
    static inline LocalHttpServer *site = nullptr;
};

// The outcome wanted from one stack. `error` only says whether errorMessage is non-empty, not what
// it says.
struct Expected {
    qint32 status;
    QString body;
    QString target;
    bool error;
};

TEST_F(FetchStacks, StatusBodyAndRedirectTargetOfEachSituation)
{
    const QString base = site->url("");
    const QString local = QStringLiteral("http://localhost:%1").arg(site->port());
    // A local port with nothing listening, so the connection is refused. V1 reports -1 and V3
    // reports 404.
    const QString unreachable = QStringLiteral("http://127.0.0.1:%1/").arg(test::UnusedLocalPort());
    // The rows show how the stacks differ. V1 stops at a redirect and reports its status and
    // Location as sent, for example "page" unresolved. V3 follows it and reports the final page
    // with the target resolved against `base`. For 401 and 407, V1 gives an error and no body,
    // while V3 keeps the body without an error. Redirects to file: or ftp: are refused by both,
    // with no target.
    const struct {
        QString url;
        Expected v1;
        Expected v3;
    } rows[] = {
        {site->url("/page"), {200, kPage, "", false}, {200, kPage, "", false}},
        {site->url("/missing"), {404, "", "", true}, {404, "", "", true}},
        {site->url("/auth"), {401, "", "", true}, {401, "<p>login</p>\r\n", "", false}},
        {site->url("/proxy-auth"), {407, "", "", true}, {407, "<p>proxy login</p>\r\n", "", false}},
        {site->url("/root-relative"),
         {301, "", base + "/page", false},
         {200, kPage, base + "/page", false}},
        {site->url("/relative"), {302, "", "page", false}, {200, kPage, base + "/page", false}},
        {site->url("/scheme-relative"),
         {302, "", local + "/page", false},
         {200, kPage, local + "/page", false}},
        {site->url(u"/caf\u00E9 menu"_qs),
         {200, "<p>spaced</p>\r\n", "", false},
         {200, "<p>spaced</p>\r\n", "", false}},
        {site->url("/loop/0"),
         {302, "", base + "/loop/1", false},
         {302, "", base + "/loop/5", true}},
        {site->url("/to-file"), {302, "", "", true}, {302, "", "", true}},
        {site->url("/to-ftp"), {301, "", "", true}, {301, "", "", true}},
        {unreachable, {-1, "", "", true}, {404, "", "", true}},
        {"ftp://127.0.0.1/file.txt", {-1, "", "", true}, {404, "", "", true}},
    };
    for (const auto &row : rows) {
        for (HttpStack stack : {HttpStack::V1, HttpStack::V3}) {
            const Expected &want = stack == HttpStack::V1 ? row.v1 : row.v3;
            SCOPED_TRACE(row.url.toStdString() + " on " + test::StackName(stack));
            const FetchResult got = FetchPage(row.url, TestFetchOptions(stack));
            EXPECT_EQ(got.statusCode, want.status);
            EXPECT_EQ(got.body, want.body);
            EXPECT_EQ(got.redirectTarget, want.target);
            // Only the presence of a message is compared; its text is printed when the check
            // fails.
            EXPECT_EQ(!got.errorMessage.isEmpty(), want.error) << got.errorMessage.toStdString();
        }
    }
}

TEST_F(FetchStacks, FailureMessagesSayWhatHappened)
{
    // Only V3 follows redirects, so only its loop message can name the limit of 5.
    const FetchResult loop = FetchPageV3(site->url("/loop/0"), TestFetchOptions(HttpStack::V3));
    EXPECT_TRUE(loop.errorMessage.contains("redirect", Qt::CaseInsensitive));
    EXPECT_TRUE(loop.errorMessage.contains("5"));
    for (HttpStack stack : {HttpStack::V1, HttpStack::V3}) {
        SCOPED_TRACE(test::StackName(stack));
        const FetchResult file = FetchPage(site->url("/to-file"), TestFetchOptions(stack));
        EXPECT_TRUE(file.errorMessage.contains("file")) << file.errorMessage.toStdString();
        const FetchResult missing = FetchPage(site->url("/missing"), TestFetchOptions(stack));
        // The message carries the status line's reason phrase, not just the code.
        EXPECT_TRUE(missing.errorMessage.contains("404 Not Found"))
            << missing.errorMessage.toStdString();
    }
}

TEST_F(FetchStacks, ProbeStatusReportsCodesOnly)
{
    const QString unreachable = QStringLiteral("http://127.0.0.1:%1/").arg(test::UnusedLocalPort());
    const struct {
        QString url;
        QString v1;
        QString v3;
    } rows[] = {
        {site->url("/page"), "200", "200"},          {site->url("/missing"), "404", "404"},
        {site->url("/root-relative"), "301", "200"}, {site->url("/loop/0"), "302", "302"},
        {site->url("/to-file"), "302", "302"},       {unreachable, "-1", "404"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.url.toStdString());
        // ProbeStatus returns the status as text and follows the same rules as FetchPage.
        // /root-relative is 301 on V1 and 200 on V3, which followed it.
        EXPECT_EQ(ProbeStatusV1(row.url, TestFetchOptions(HttpStack::V1)), row.v1);
        EXPECT_EQ(ProbeStatusV3(row.url, TestFetchOptions(HttpStack::V3)), row.v3);
        // With V3 options, ProbeStatus must give exactly what ProbeStatusV3 gives.
        EXPECT_EQ(ProbeStatus(row.url, TestFetchOptions(HttpStack::V3)), row.v3);
    }
}

TEST_F(FetchStacks, SendsHttp11GetWithAgentAndAcceptsCompression)
{
    for (HttpStack stack : {HttpStack::V1, HttpStack::V3}) {
        SCOPED_TRACE(test::StackName(stack));
        const FetchResult got = FetchPage(site->url("/echo"), TestFetchOptions(stack));
        EXPECT_EQ(got.body, "PagewardenTest/1.0|HTTP/1.1|gzip, deflate\r\n");
    }
}

std::string Deflate(const std::string &data)
{
    // compressBound gives the largest size zlib's compress can produce. compress then lowers size
    // to the real length, and resize trims the rest. The result is a zlib-wrapped stream, the form
    // HTTP calls "deflate".
    uLongf size = compressBound(uLong(data.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef *>(out.data()), &size,
             reinterpret_cast<const Bytef *>(data.data()), uLong(data.size()));
    out.resize(size);
    return out;
}

// Served raw, so that the server does not compress them again.
test::Handler Encoded(const std::string &encoding, std::string bytes)
{
    // The encoding and bytes are captured by value, so the handler still has them after Encoded
    // returns.
    return [=](const httplib::Request &, httplib::Response &res) {
        res.set_header("Content-Encoding", encoding);
        res.set_content(bytes, "application/octet-stream");
    };
}

TEST(FetchEncodings, GzipAndDeflateBodiesAreDecoded)
{
    LocalHttpServer site;
    site.get("/gzip", Encoded("gzip", test::GzipCompress("<p>gzipped</p>")))
        .get("/deflate", Encoded("deflate", Deflate("<p>deflated</p>")));
    site.start();
    for (HttpStack stack : {HttpStack::V1, HttpStack::V3}) {
        SCOPED_TRACE(test::StackName(stack));
        EXPECT_EQ(FetchPage(site.url("/gzip"), TestFetchOptions(stack)).body, "<p>gzipped</p>\r\n");
        EXPECT_EQ(FetchPage(site.url("/deflate"), TestFetchOptions(stack)).body,
                  "<p>deflated</p>\r\n");
    }
}

// V1 reads the declared character set (header, else meta); V3 reads UTF-8 and falls back to
// Windows-1252.
TEST(FetchCharsets, EachStackDecodesByItsOwnRule)
{
    // Under Windows-1251 these bytes decode to `privet`, and under Windows-1252 to `privetAs1252`;
    // the rows expect one or the other.
    const std::string privet1251 = "\xCF\xF0\xE8\xE2\xE5\xF2";
    const QString privet = u"\u041F\u0440\u0438\u0432\u0435\u0442"_qs;
    const QString privetAs1252 = u"\u00CF\u00F0\u00E8\u00E2\u00E5\u00F2"_qs;
    LocalHttpServer site;
    // In /declared-utf8, \xC3 followed by '(' is not valid UTF-8. In /header-vs-meta, the header
    // and the meta tag name different character sets.
    site.get("/cp1252", Respond(200, "caf\xE9 \x80", "text/html"))
        .get("/declared-utf8", Respond(200, "ok \xC3\x28", "text/html; charset=utf-8"))
        .get("/header-vs-meta", Respond(200, "<head><meta charset=\"utf-8\"></head>" + privet1251,
                                        "text/html; charset=windows-1251"))
        .get("/meta-only",
             Respond(200, "<head><meta charset=\"windows-1251\"></head>" + privet1251, "text/html"))
        .get("/utf8-bom", Respond(200,
                                  "\xEF\xBB\xBF"
                                  "h\xC3\xA9llo",
                                  "text/html"));
    site.start();
    const struct {
        const char *path;
        QString v1;
        QString v3;
    } rows[] = {
        {"/cp1252", u"caf\u00E9 \u20AC\r\n"_qs, u"caf\u00E9 \u20AC\r\n"_qs},
        {"/declared-utf8", u"ok \uFFFD(\r\n"_qs, u"ok \u00C3(\r\n"_qs},
        {"/header-vs-meta", "<head><meta charset=\"utf-8\"></head>" + privet + "\r\n",
         "<head><meta charset=\"utf-8\"></head>" + privetAs1252 + "\r\n"},
        {"/meta-only", "<head><meta charset=\"windows-1251\"></head>" + privet + "\r\n",
         "<head><meta charset=\"windows-1251\"></head>" + privetAs1252 + "\r\n"},
        {"/utf8-bom", u"h\u00E9llo\r\n"_qs, u"h\u00E9llo\r\n"_qs},
    };
    // From the rows: V1 trusts the declared set, so the header beats meta and a bad UTF-8 byte
    // becomes U+FFFD. V3 decodes the whole body as Windows-1252 once it is not valid UTF-8, giving
    // Ã(. Both drop the UTF-8 byte order mark.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(FetchPageV1(site.url(row.path), TestFetchOptions(HttpStack::V1)).body, row.v1);
        EXPECT_EQ(FetchPageV3(site.url(row.path), TestFetchOptions(HttpStack::V3)).body, row.v3);
    }
}

} // namespace
} // namespace pw
