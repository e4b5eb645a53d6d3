// The status-code checker with the real status probe of each HTTP stack, against local servers.
#include "local_http_server.h"
#include "qstring_printer.h"
#include "statuscheck/response_code_checker.h"
#include "statuscheck/status_probe.h"

#include <gtest/gtest.h>

using namespace pw;

namespace
{

class NullObserver : public StatusCheckObserver
{
  public:
    void CheckBegin() override {}
    void CheckRowDone(qsizetype) override {}
    void CheckEnd() override {}
    void CheckFailed(const QString &) override {}
};

} // namespace

TEST(StatusCheckProbe, EachStackRecordsItsOwnCodes)
{
    test::LocalHttpServer site;
    site.get("/ok", test::Respond(200, "<p>ok</p>"));
    site.get("/gone", test::Respond(404, "gone"));
    site.get("/moved", test::Redirect(301, "/ok"));
    site.start();
    const QString unreachable = QStringLiteral("http://127.0.0.1:%1/").arg(test::UnusedLocalPort());

    struct Case {
        HttpStack stack;
        QStringList expected;
    };
    // V1 keeps a redirect's own code and gives -1 without an answer; V3 follows the redirect
    // and gives 404 without an answer. The entry with a status is not requested again.
    const Case cases[] = {
        {HttpStack::V1, {"200", "404", "301", "-1", "kept"}},
        {HttpStack::V3, {"200", "404", "200", "404", "kept"}},
    };
    for (const Case &c : cases) {
        FoundLinkList links;
        links.assign({{site.url("/ok"), "Internal", "1", ""},
                      {site.url("/gone"), "Internal", "1", ""},
                      {site.url("/moved"), "Internal", "1", ""},
                      {unreachable, "External", "1", ""},
                      {site.url("/ok?again"), "Internal", "1", "kept"}});
        CrawlOptions options;
        options.httpStack = c.stack;
        options.connectionTimeoutMs = 3000;
        options.responseTimeoutMs = 3000;
        NullObserver observer;
        TResponseCodeChecker checker(links, ChosenStackProbe(options), observer);
        ASSERT_TRUE(checker.start());
        checker.wait();
        QStringList statuses;
        for (const TFoundlinks &link : links.snapshot())
            statuses << link.FResponse;
        EXPECT_EQ(statuses, c.expected) << (c.stack == HttpStack::V1 ? "V1" : "V3");
    }
}
