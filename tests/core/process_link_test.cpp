#include "crawl/process_link.h"
#include "link_test_support.h"

#include <gtest/gtest.h>

using namespace pw;
using pw::test::RecordingSink;

namespace
{

const char *const kDefaultExtensions =
    "ico jpg jpeg png gif bmp svg webp css js exe zip rar 7z apk "
    "dmg pdf doc docx xls xlsx ppt pptx mp3 wav flac ogg";

CrawlOptions Options(const QString &startUrl, CrawlScope scope = CrawlScope::Domain)
{
    CrawlOptions options;
    options.startUrl = startUrl;
    options.scope = scope;
    options.ignoreExtensions = kDefaultExtensions;
    return options;
}

// The links recorded for one href found on a page, "-" when nothing was recorded.
QString Recorded(const CrawlOptions &options, const QString &href, const QString &pageUrl,
                 const QString &baseHref = {})
{
    RecordingSink sink;
    const LinkProcessor processor(options);
    EXPECT_FALSE(sink.process(processor, href, pageUrl, "dofollow", "", baseHref, 1));
    return sink.links.isEmpty() ? QStringLiteral("-") : sink.links.join(u' ');
}

struct ResolveCase {
    const char *href;
    const char *page;
    const char *base;
    const char *expected;
};

void ExpectResolved(const CrawlOptions &options, std::initializer_list<ResolveCase> cases)
{
    for (const ResolveCase &c : cases) {
        SCOPED_TRACE(std::string("href '") + c.href + "' on " + c.page + " base '" + c.base + "'");
        EXPECT_EQ(Recorded(options, c.href, c.page, c.base), c.expected);
    }
}

const CrawlOptions kSite = Options("http://www.site.com");

} // namespace

TEST(ProcessLink, ResolvesAgainstThePage)
{
    ExpectResolved(
        kSite,
        {
            {"page.html", "http://www.site.com", "", "http://www.site.com/page.html"},
            {"page.html", "http://www.site.com/dir/index.html", "",
             "http://www.site.com/dir/page.html"},
            {"", "http://www.site.com/dir/index.html", "", "http://www.site.com/dir/index.html"},
            {"", "http://www.site.com", "", "http://www.site.com/"},
            {"#top", "http://www.site.com/dir/p.html", "", "http://www.site.com/dir/p.html"},
            {"/x", "http://www.site.com/dir/p", "", "http://www.site.com/x"},
            {"/../../x", "http://www.site.com/dir/p", "", "http://www.site.com/x"},
            {"./a.html", "http://www.site.com/d/p", "", "http://www.site.com/d/a.html"},
            {"../../../a", "http://www.site.com/d1/d2/p", "", "http://www.site.com/a"},
            {"//cdn.site.com/a", "https://www.site.com/", "", "https://cdn.site.com/a"},
            {"//cdn.site.com/a", "http://www.site.com/", "", "http://cdn.site.com/a"},
            {"&#x2F;x&#X3f;a&#x3D;1&AMP;b=2", "http://www.site.com", "",
             "http://www.site.com/x?a=1&b=2"},
            {"JavaScript:void(0)", "http://www.site.com/d/p", "", "-"},
            {"javascript:void(0)", "http://www.site.com/d/p", "", "-"},
            // An empty path is written "/".
            {"http://www.site.com/", "", "", "http://www.site.com/"},
            {"http://www.site.com/d/", "", "", "http://www.site.com/d/"},
            {"http://www.site.com:81/", "", "", "http://www.site.com:81/"},
            {"https://me@www.site.com/", "", "", "https://me@www.site.com/"},
            {"https://www.site.com/", "", "", "https://www.site.com/"},
        });
}

TEST(ProcessLink, AppliesTheBaseHref)
{
    ExpectResolved(
        kSite,
        {
            {"x.html", "http://www.site.com/a/p", "http://www.site.com/b/",
             "http://www.site.com/b/x.html"},
            {"x.html", "http://www.site.com/a/p", "http://www.site.com/b/index.html",
             "http://www.site.com/b/x.html"},
            {"x.html", "http://www.site.com/a/p", "/b/", "http://www.site.com/b/x.html"},
            {"x.html", "http://www.site.com/a/p", "sub/", "http://www.site.com/a/sub/x.html"},
            {"/x", "http://www.site.com/a/p", "http://other.com:81/b/", "http://other.com:81/x"},
            {"/../x", "http://www.site.com/a/p", "http://other.com/b/", "http://other.com/x"},
            {"../x", "http://www.site.com/p", "http://www.site.com/a/b/",
             "http://www.site.com/a/x"},
            {"https://other.com/x", "http://www.site.com/p", "http://www.site.com/b/",
             "https://other.com/x"},
        });
}

// A page URL without a path (the start URL once its slash is gone) is the site root; the
// literal rules made "." and "./x" into "http://" and "http://x".
TEST(ProcessLinkMends, PageWithoutPathIsTheSiteRoot)
{
    ExpectResolved(
        kSite, {
                   {".", "http://www.site.com", "", "http://www.site.com/"},
                   {"./a.html", "http://www.site.com", "", "http://www.site.com/a.html"},
                   {"./a.html", "http://www.site.com:8080", "", "http://www.site.com:8080/a.html"},
               });
}

// A base href of scheme and host alone was cut back to "http://", and a relative base on a root
// page got "http:/" in front.
TEST(ProcessLinkMends, BaseWithoutPathIsTheSiteRoot)
{
    ExpectResolved(
        kSite,
        {
            {"x.html", "http://www.site.com/a/p", "http://other.com", "http://other.com/x.html"},
            {"x.html", "http://www.site.com/a/p", "http://other.com?v=1",
             "http://other.com/x.html"},
            {"x.html", "http://www.site.com/a/p", "//other.com", "http://other.com/x.html"},
            {"x.html", "http://www.site.com", "sub/", "http://www.site.com/sub/x.html"},
            {"x.html", "http://www.site.com:8080/", "sub/", "http://www.site.com:8080/sub/x.html"},
        });
}

// The base used to be put in front of every href without "://", so "mailto:" became a web page
// of the site and "javascript:" a crawlable URL; protocol-relative hrefs got the base's root.
TEST(ProcessLinkMends, HrefWithItsOwnSchemeOrHostIgnoresTheBase)
{
    const QString base = "http://www.site.com/b/";
    ExpectResolved(
        kSite, {
                   {"mailto:a@site.com", "http://www.site.com/p", "http://www.site.com/b/",
                    "mailto:a@site.com"},
                   {"javascript:void(0)", "http://www.site.com/p", "http://www.site.com/b/", "-"},
                   {"//cdn.other.com/x.html", "https://www.site.com/p", "http://www.site.com/b/",
                    "https://cdn.other.com/x.html"},
               });
    RecordingSink sink;
    const LinkProcessor processor(kSite);
    ASSERT_FALSE(sink.process(processor, "tel:123", "http://www.site.com/p", "", "", base, 1));
    EXPECT_EQ(sink.calls, QStringList({"External tel:123 [] \"\" on http://www.site.com/p"}));
}

// Too many "../" against a base climbed into the scheme ("http:/x") instead of stopping at the
// base's root, as ".." does without a base.
TEST(ProcessLinkMends, ParentStepsAgainstTheBaseStopAtItsRoot)
{
    ExpectResolved(kSite, {
                              {"../../../x", "http://www.site.com/p", "http://www.site.com/a/",
                               "http://www.site.com/x"},
                              {"../../x", "http://www.site.com/p", "http://other.com:81/",
                               "http://other.com:81/x"},
                          });
}

// Without the port every root-relative link of a site on :8080 pointed at port 80.
TEST(ProcessLinkMends, PortsStayInResolvedLinks)
{
    const CrawlOptions options = Options("http://localhost:8080/", CrawlScope::Subdomain);
    ExpectResolved(options,
                   {
                       {"/x", "http://localhost:8080/dir/p", "", "http://localhost:8080/x"},
                       {"x", "http://localhost:8080", "", "http://localhost:8080/x"},
                       {"../../x", "http://localhost:8080/d/p", "", "http://localhost:8080/x"},
                   });
    // The Subdomain scope still compares hosts only.
    RecordingSink sink;
    const LinkProcessor processor(options);
    ASSERT_FALSE(sink.process(processor, "http://localhost:9090/y", "", "", "", "", 2));
    EXPECT_EQ(sink.calls.value(0), "admit http://localhost:9090/y at 2");
}

// The extension test looked at the whole URL, so a site such as www.gifts.com (".gif") could not
// be crawled at all: its start URL was ignored.
TEST(ProcessLinkMends, IgnoreExtensionsLookPastTheHost)
{
    RecordingSink sink;
    const LinkProcessor processor(Options("http://www.gifts.com"));
    ASSERT_FALSE(sink.process(processor, "http://www.gifts.com", "", "", "", "", 0));
    EXPECT_EQ(sink.calls, QStringList({"admit http://www.gifts.com/ at 0",
                                       "Internal http://www.gifts.com/ [] \"\" on "}));
    ExpectResolved(kSite, {
                              {"/files/report.PDF", "http://www.site.com", "", "-"},
                              {"/api/data.json", "http://www.site.com", "", "-"},
                              {"/a.docx", "http://www.site.com", "", "-"},
                              {"http://www.docker.com/x", "http://www.site.com", "",
                               "http://www.docker.com/x"},
                          });
}

// With the literal pattern alone, every host with a long suffix or an IP address had the empty
// domain, so a Domain crawl of one such site took all the others for its own.
TEST(ProcessLinkMends, DomainScopeTellsUnmatchedHostsApart)
{
    const struct {
        const char *start;
        const char *link;
        const char *type;
    } cases[] = {
        {"https://www.brand.digital", "https://www.other.digital/", "External"},
        {"https://www.brand.digital", "https://shop.brand.digital/x", "Internal"},
        {"http://192.168.1.10:8080", "http://10.0.0.1/", "External"},
        {"http://192.168.1.10:8080", "http://192.168.1.10:8080/x", "Internal"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.link) + " from " + c.start);
        RecordingSink sink;
        const LinkProcessor processor(Options(c.start));
        ASSERT_FALSE(sink.process(processor, c.link, "", "", "", "", 1));
        EXPECT_TRUE(sink.calls.last().startsWith(QString(c.type) + " "))
            << sink.calls.join('\n').toStdString();
    }
}

// Links as a browser resolves them; each literal rule gave artefacts on real sites: same-page
// links became folder pages crawled as twins of their index page, "&#64;" cut a link at its '#',
// fragments with a dot dropped links as files, "HTTPS://" and "sms:" became page-relative paths.
TEST(ProcessLinkMends, LinksResolveAsInABrowser)
{
    ExpectResolved(
        kSite,
        {
            // Same-page references: the page itself, not its folder; with a base as before.
            {"", "http://www.site.com/dir/", "", "http://www.site.com/dir/"},
            {"#x", "http://www.site.com/library/index.html", "",
             "http://www.site.com/library/index.html"},
            {"#x", "http://www.site.com/a/p", "http://www.site.com/b/", "http://www.site.com/b/"},
            // Every character reference is decoded before the rules run.
            {"/issue?&#64;action=redirect&amp;bpo=34762", "http://www.site.com/", "",
             "http://www.site.com/issue?@action=redirect&bpo=34762"},
            {"mailto:docs&#37;&#52;&#48;python&#46;org", "http://www.site.com/", "",
             "mailto:docs%40python.org"},
            {"caf&eacute;.html", "http://www.site.com/", "", "http://www.site.com/café.html"},
            {"&#151;.html", "http://www.site.com/", "", "http://www.site.com/\u2014.html"},
            // The ignored extensions are not looked for in the fragment, still in the query.
            {"sys.html#sys.executable", "http://www.site.com/library/x.html", "",
             "http://www.site.com/library/sys.html"},
            {"#statistics.NormalDist.pdf", "http://www.site.com/s.html", "",
             "http://www.site.com/s.html"},
            {"get?file=a.pdf#top", "http://www.site.com/", "", "-"},
            // A relative base resolves against the page's own URL.
            {"x.html", "http://www.site.com/dir/", "sub/", "http://www.site.com/dir/sub/x.html"},
            {"x.html", "http://www.site.com/a/b/p.html", "../up/",
             "http://www.site.com/a/up/x.html"},
            {"x.html", "http://www.site.com/a/p.html", "./", "http://www.site.com/a/x.html"},
            // Only a scheme at the start makes an href absolute; schemes ignore case.
            {"/go?u=http://x.com/", "http://www.site.com/a/p", "http://www.site.com/b/",
             "http://www.site.com/go?u=http://x.com/"},
            {"HTTPS://www.site.com/X", "http://www.site.com/", "", "https://www.site.com/X"},
            {"Http://www.site.com", "http://www.site.com/", "", "http://www.site.com/"},
            {"sms:+123", "http://www.site.com/d/p", "", "sms:+123"},
            {"JAVASCRIPT:go()", "http://www.site.com/d/p", "http://www.site.com/b/", "-"},
            // Tabs and line breaks are dropped; '\\' is '/' before the query of a web address.
            {"\\", "http://www.site.com/lang_expr.html", "", "http://www.site.com/"},
            {"a\\b.html?x=\\y", "http://www.site.com/d/p", "",
             "http://www.site.com/d/a/b.html?x=\\y"},
            {"sys\n.ht\tml", "http://www.site.com/", "", "http://www.site.com/sys.html"},
            {"x.html", "http://www.site.com/d/p", "..\\e\\", "http://www.site.com/e/x.html"},
            {"HT\tTP://x.com/a", "http://www.site.com/p", "", "http://x.com/a"},
            // "/..x" is a name; "/.." steps stop at the root.
            {"/..x", "http://www.site.com/a/p", "http://www.site.com/b/",
             "http://www.site.com/..x"},
            {"/../..", "http://www.site.com/a/p", "http://www.site.com/b/", "http://www.site.com/"},
            // An empty path is "/", a port or a query after the host notwithstanding.
            {"http://www.site.com:8080", "", "", "http://www.site.com:8080/"},
            {"http://www.site.com?x=1", "", "", "http://www.site.com/?x=1"},
        });

    CrawlOptions keepFragments = Options("http://www.site.com");
    keepFragments.live->removeAnchors = false;
    ExpectResolved(keepFragments,
                   {
                       {"#b", "http://www.site.com/p.html", "", "http://www.site.com/p.html#b"},
                       {"#b", "http://www.site.com/p.html#a", "", "http://www.site.com/p.html#b"},
                       {"", "http://www.site.com/p.html#a", "", "http://www.site.com/p.html"},
                       {"http://www.site.com#top", "", "", "http://www.site.com/#top"},
                   });
}

TEST(ProcessLink, DispatchesByScheme)
{
    const std::pair<const char *, const char *> cases[] = {
        {"mailto:info@site.com", "External mailto:info@site.com"},
        {"TEL:+1234", "External TEL:+1234"},
        {"skype:me?call", "External skype:me?call"},
        {"magnet:?xt=urn", "External magnet:?xt=urn"},
        {"irc:server", "External irc:server"},
        {"ftp://www.site.com/f", "External ftp://www.site.com/f"},
        {"file://c/x", "External file://c/x"},
        {"news://n/g", "External news://n/g"},
        {"ms-windows-store://pdp", "External ms-windows-store://pdp"},
        {"data:text/html,hi", "-"},
    };
    for (const auto &[href, expected] : cases) {
        SCOPED_TRACE(href);
        RecordingSink sink;
        const LinkProcessor processor(kSite);
        ASSERT_FALSE(sink.process(processor, href, "http://www.site.com/p", "dofollow", "", "", 1));
        const QString first = sink.calls.value(0, "-");
        EXPECT_EQ(first.left(first.indexOf(u" [")), expected);
        EXPECT_LE(sink.calls.size(), 1) << "never admitted";
    }
}

TEST(ProcessLink, InternalLinksAreAdmittedBeforeTheirRow)
{
    RecordingSink sink;
    const LinkProcessor processor(kSite);
    ASSERT_FALSE(sink.process(processor, "/a", "http://www.site.com/p", "NOFOLLOW",
                              "two\r\nlines\nkept", "", 3));
    ASSERT_FALSE(sink.process(processor, "http://www.other.com/", "http://www.site.com/p", "UGC",
                              "x", "", 3));
    EXPECT_EQ(sink.calls,
              QStringList({"admit http://www.site.com/a at 3",
                           "Internal http://www.site.com/a [NOFOLLOW] \"two lines\nkept\" on "
                           "http://www.site.com/p",
                           "External http://www.other.com/ [UGC] \"x\" on http://www.site.com/p"}));
}

TEST(ProcessLink, ScopesCompareHostsAsWritten)
{
    const struct {
        CrawlScope scope;
        const char *link;
        const char *type;
    } cases[] = {
        {CrawlScope::Domain, "http://blog.site.com/x", "Internal"},
        {CrawlScope::Domain, "https://site.com", "Internal"},
        {CrawlScope::Domain, "http://www.other.com", "External"},
        {CrawlScope::Domain, "http://WWW.SITE.COM/", "External"},
        {CrawlScope::Subdomain, "https://www.site.com:8443/x", "Internal"},
        {CrawlScope::Subdomain, "http://blog.site.com/x", "External"},
        {CrawlScope::Subdomain, "http://WWW.site.com/x", "External"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        RecordingSink sink;
        const LinkProcessor processor(Options("http://www.site.com", c.scope));
        ASSERT_FALSE(sink.process(processor, c.link, "", "", "", "", 1));
        EXPECT_TRUE(sink.calls.last().startsWith(QString(c.type) + " "));
    }
}

TEST(ProcessLink, LiveFlagsAreReadAtEachCall)
{
    // Options of its own: copies share the live flags, and kSite's must stay as they are.
    CrawlOptions options = Options("http://www.site.com");
    RecordingSink sink;
    const LinkProcessor processor(options);
    const QString href = "/a?q=1#top";
    ASSERT_FALSE(sink.process(processor, href, "http://www.site.com", "", "", "", 1));
    options.live->removeAnchors = false;
    options.live->removeQueryString = true;
    ASSERT_FALSE(sink.process(processor, href, "http://www.site.com", "", "", "", 1));
    EXPECT_EQ(sink.links, QStringList({"http://www.site.com/a?q=1", "http://www.site.com/a"}));
}

TEST(ProcessLink, IgnoreMasksDropLinksAndAnInvalidMaskEndsTheCrawl)
{
    CrawlOptions options = kSite;
    options.ignoreUrlMasks = "*/private/*\n[x";
    RecordingSink sink;
    const LinkProcessor processor(options);
    EXPECT_FALSE(sink.process(processor, "/private/a", "http://www.site.com", "", "", "", 1));
    EXPECT_TRUE(sink.calls.isEmpty());

    const std::optional<InvalidMask> error =
        sink.process(processor, "/public", "http://www.site.com", "", "", "", 1);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), "'[x' is an invalid mask at (3)");
    EXPECT_TRUE(sink.calls.isEmpty()) << "nothing is recorded for the failing link";

    // Links dropped before the mask test never reach the invalid mask.
    EXPECT_FALSE(sink.process(processor, "/x.pdf", "http://www.site.com", "", "", "", 1));
}

// Hrefs made of a million repeated steps resolve like short ones (each step used to be a copy of
// the remaining text).
TEST(ProcessLink, LongRepeatedStepsResolve)
{
    const QString page = "http://www.site.com/a/b/p.html";
    const QString manyUp = QString("../").repeated(350000) + "x";
    const QString manyRootUp = QString("/..").repeated(350000) + "/x";
    const struct {
        QString href;
        QString base;
        QString expected;
    } cases[] = {
        {manyUp, "", "http://www.site.com/x"},
        {manyUp, "http://other.com/b/", "http://other.com/x"},
        {manyRootUp, "", "http://www.site.com/x"},
        {manyRootUp, "http://other.com/b/", "http://other.com/x"},
        {"http://" + QString(1 << 20, u'a') + ".com/", "",
         "http://" + QString(1 << 20, u'a') + ".com/"},
    };
    for (const auto &c : cases) {
        const QString recorded = Recorded(kSite, c.href, page, c.base);
        EXPECT_TRUE(recorded == c.expected)
            << c.href.left(40).toStdString() << "... gave " << recorded.left(80).toStdString();
    }
}
