// https against a server with a self-signed certificate made by the test.
#include "fetch/fetcher.h"
#include "fetch_test_options.h"
#include "local_http_server.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace pw
{
namespace
{

using test::LocalHttpServer;
using test::TestFetchOptions;

// The two servers are shared by the whole suite: created once in SetUpTestSuite and deleted in
// TearDownTestSuite.
class FetchTls : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        secure = new LocalHttpServer(LocalHttpServer::Https);
        secure->get("/", test::Respond(200, "<p>secure</p>"));
        secure->start();
        plain = new LocalHttpServer;
        // The secure server is started first, because the plain server's 301 points at the secure
        // server's root URL.
        plain->get("/", test::Redirect(301, secure->url("/").toStdString()));
        plain->start();
    }
    static void TearDownTestSuite()
    {
        delete plain;
        delete secure;
    }
    // The test's short time-outs, with only certificate verification set.
    static FetchOptions Options(HttpStack stack, bool verify)
    {
        FetchOptions options = TestFetchOptions(stack);
        options.verifyCertificates = verify;
        return options;
    }
    static inline LocalHttpServer *secure = nullptr;
    static inline LocalHttpServer *plain = nullptr;
};

TEST_F(FetchTls, SelfSignedCertificateFailsVerificationAndPassesWithoutIt)
{
    for (HttpStack stack : {HttpStack::V1, HttpStack::V3}) {
        SCOPED_TRACE(test::StackName(stack));
        // The status each stack reports when no answer arrives: -1 on V1, 404 on V3.
        const qint32 noAnswer = stack == HttpStack::V1 ? -1 : 404;

        const FetchResult verified = FetchPage(secure->url("/"), Options(stack, true));
        EXPECT_EQ(verified.statusCode, noAnswer);
        EXPECT_EQ(verified.body, "");
        EXPECT_TRUE(verified.errorMessage.contains("certificate", Qt::CaseInsensitive))
            << verified.errorMessage.toStdString();
        // ProbeStatus returns the status as text, so the number is turned into a string to
        // compare.
        EXPECT_EQ(ProbeStatus(secure->url("/"), Options(stack, true)), QString::number(noAnswer));

        const FetchResult unverified = FetchPage(secure->url("/"), Options(stack, false));
        EXPECT_EQ(unverified.statusCode, 200);
        // The body the fetch returns ends in CRLF after the served content.
        EXPECT_EQ(unverified.body, "<p>secure</p>\r\n");
        EXPECT_EQ(ProbeStatus(secure->url("/"), Options(stack, false)), "200");
    }
}

TEST_F(FetchTls, VerificationIsOnByDefault)
{
    // TestFetchOptions does not set verifyCertificates, so the -1 shows that verification is on
    // unless it is turned off.
    EXPECT_EQ(FetchPageV1(secure->url("/"), TestFetchOptions(HttpStack::V1)).statusCode, -1);
}

TEST_F(FetchTls, RedirectToTheHttpsTwin)
{
    const FetchResult v1 = FetchPageV1(plain->url("/"), Options(HttpStack::V1, false));
    // V1 stops at the 301 with an empty body, while V3 follows it to the https server; both report
    // the https root as the redirect target.
    EXPECT_EQ(v1.statusCode, 301);
    EXPECT_EQ(v1.body, "");
    EXPECT_EQ(v1.redirectTarget, secure->url("/"));

    const FetchResult v3 = FetchPageV3(plain->url("/"), Options(HttpStack::V3, false));
    EXPECT_EQ(v3.statusCode, 200);
    EXPECT_EQ(v3.body, "<p>secure</p>\r\n");
    EXPECT_EQ(v3.redirectTarget, secure->url("/"));
}

} // namespace
} // namespace pw
