/*
 * Checks the URL helpers against tables of inputs and expected strings. They cover splitting a URL
 * into host, scheme-plus-host and origin, stripping the scheme, finding roots and page
 * directories, dropping segments and resolving leading parent steps, picking a domain, and testing
 * ignored extensions. Most tests loop over a case array and wrap each check in SCOPED_TRACE so
 * that a failure names its input. The rows pin down letter case, ports, bracketed IPv6 hosts and
 * text without a scheme.
 */
#include "link_test_support.h"
#include "urls/url_rules.h"

#include <gtest/gtest.h>

using namespace pw;

namespace
{

// One row of the parts table: the URL fed in and the strings UrlHost, UrlSchemeHost and UrlOrigin
// must return for it, where an empty expectation means the helper finds no such part.
struct UrlPartsCase {
    const char *url;
    const char *host;
    const char *schemeHost;
    const char *origin;
};

} // namespace

TEST(UrlRules, HostSchemeHostAndOrigin)
{
    // User info, port, path, query and fragment never reach the host, and a port that is not a
    // number is dropped from the scheme-host. Only a lower-case http or https prefix gets an
    // origin, as the upper-case and ftp rows show. Text with no "//" after a scheme gives no parts
    // at all.
    const UrlPartsCase cases[] = {
        {"http://user:pw@Www.A.com:8080/x?y#z", "Www.A.com", "http://Www.A.com:8080",
         "http://Www.A.com:8080"},
        {"https://a.com?q=/x", "a.com", "https://a.com", "https://a.com"},
        // The origin's prefix test is case-sensitive; the parsed scheme is not.
        {"HTTPS://a.com/", "a.com", "https://a.com", ""},
        {"http://[::1]:3000/", "[::1]", "http://[::1]:3000", "http://[::1]:3000"},
        {"http://a.com:abc/", "a.com", "http://a.com", "http://a.com"},
        {"ftp://files.a.com/x", "files.a.com", "ftp://files.a.com", ""},
        {"mailto:x@y.com", "", "", ""},
        {"a.com/x", "", "", ""},
        {"", "", "", ""},
    };
    for (const UrlPartsCase &c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(UrlHost(c.url), c.host);
        EXPECT_EQ(UrlSchemeHost(c.url), c.schemeHost);
        EXPECT_EQ(UrlOrigin(c.url), c.origin);
    }
    // The port, 8443 here, is the only thing removed from the origin.
    EXPECT_EQ(UrlOriginNoPort("https://a.com:8443/x"), "https://a.com");
}

TEST(UrlRules, StripSchemeIgnoresCaseAndKeepsTheRest)
{
    EXPECT_EQ(StripScheme("HTTP://A.com/X"), "A.com/X");
    EXPECT_EQ(StripScheme("https://a.com"), "a.com");
    EXPECT_EQ(StripScheme("ftp://a.com"), "ftp://a.com");
    EXPECT_EQ(StripScheme("http:/a.com"), "http:/a.com");
}

TEST(UrlRules, UrlRootOfUrlsAndLocalPaths)
{
    const std::pair<const char *, const char *> cases[] = {
        {"http://a.com:81/x/y", "http://a.com:81"},
        {"http://a.com", "http://a.com"},
        {"http://", "http:/"},
        {"\\\\server\\share\\f.html", "\\\\server"},
        {"C:\\site\\f.html", "C:"},
        {"dir\\file", "dir"},
        {"/dir/", "/dir"},
    };
    for (const auto &[text, root] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(UrlRoot(text), root);
    }
}

TEST(UrlRules, PageDirectories)
{
    // PageDirectory keeps everything through the last slash and gives empty text when there is no
    // slash.
    EXPECT_EQ(PageDirectory("http://a.com/dir/index.html"), "http://a.com/dir/");
    EXPECT_EQ(PageDirectory("index.html"), "");
    // A page without a path: the literal directory is only "http://", the base directory the root.
    EXPECT_EQ(PageDirectory("http://a.com"), "http://");
    // PageBaseDirectory returns scheme and authority plus "/" when there is no path, even when a
    // query holds a slash. With a path, it stops at the path's last slash and ignores the query.
    EXPECT_EQ(PageBaseDirectory("http://a.com"), "http://a.com/");
    EXPECT_EQ(PageBaseDirectory("http://a.com:8080?x=/y"), "http://a.com:8080/");
    EXPECT_EQ(PageBaseDirectory("http://a.com/dir/p?x=1"), "http://a.com/dir/");
    EXPECT_EQ(PageBaseDirectory("http://a.com/"), "http://a.com/");
}

TEST(UrlRules, DropLastSegmentsAndParentSteps)
{
    EXPECT_EQ(DropLastSegments("http://a.com/x/y/", 1), "http://a.com/x");
    EXPECT_EQ(DropLastSegments("http://a.com/x/y/", 0), "http://a.com/x/y");
    // Running out of slashes, with or without a leading one, and a negative count both give empty
    // text.
    EXPECT_EQ(DropLastSegments("/a/b", 2), "");
    EXPECT_EQ(DropLastSegments("a/b", 2), "") << "fewer slashes than steps";
    EXPECT_EQ(DropLastSegments("a/b", -1), "");

    // Only leading steps count. A ".." counts even when a letter follows it, as in "../..x", and
    // counting stops at the first other segment.
    EXPECT_EQ(CountParentSteps("../../x"), 2);
    EXPECT_EQ(CountParentSteps("../..x"), 2);
    EXPECT_EQ(CountParentSteps("../a/../"), 1);
    EXPECT_EQ(CountParentSteps("x/../"), 0);
}

TEST(UrlRules, ResolveParentPathNeverClimbsAboveTheRoot)
{
    struct Case {
        const char *href;
        const char *page;
        const char *expected;
    };
    const Case cases[] = {
        {"../x", "http://a.com/d1/d2/p.html", "http://a.com/d1/x"},
        {"../../x", "http://a.com/d1/d2/p.html", "http://a.com/x"},
        {"../../../../x", "http://a.com/d1/d2/p.html", "http://a.com/x"},
        {"..", "http://a.com/d1/p", "http://a.com/"},
        {"../x/./y", "http://a.com/d1/d2/p", "http://a.com/d1/x/./y"},
        {"../x", "http://a.com", "http://a.com/x"},
        // The floor is the page's own server, port included.
        {"../../../x", "http://a.com:8080/d/p", "http://a.com:8080/x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.href) + " on " + c.page);
        EXPECT_EQ(ResolveParentPath(c.href, c.page), c.expected);
    }
}

TEST(UrlRules, DomainOfUsesThePatternAsWritten)
{
    // The pattern keeps the registrable part of the host in its written case, strips labels such
    // as www and shop, and drops the port. A mailto address and a relative path give empty text.
    const std::pair<const char *, const char *> cases[] = {
        {"http://www.example.com/x", "example.com"},
        {"http://shop.example.co.uk", "example.co.uk"},
        {"http://WWW.Example.COM", "Example.COM"},
        {"https://example.com:8443/", "example.com"},
        {"mailto:a@example.com", ""},
        {"/relative/path", ""},
    };
    for (const auto &[url, domain] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(DomainOf(url), domain);
    }
}

// The pattern finds nothing for suffixes longer than six letters, IP addresses, single labels and
// one-letter names; all of those used to share the empty domain.
TEST(UrlRules, DomainOfFallsBackToThePublicSuffixList)
{
    // When the pattern finds nothing, the fallback still gives a domain. A long suffix keeps one
    // label before it, while IPv4, bracketed IPv6, one-letter and single-label hosts come back
    // whole, minus the port.
    const std::pair<const char *, const char *> cases[] = {
        {"https://www.brand.digital/", "brand.digital"},
        {"https://a.b.Brand.Marketing", "Brand.Marketing"},
        {"http://x.com", "x.com"},
        {"http://192.168.1.10:8080/", "192.168.1.10"},
        {"http://[::1]:3000/", "[::1]"},
        {"http://localhost:3000/x", "localhost"},
    };
    for (const auto &[url, domain] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(DomainOf(url), domain);
    }
    // Two names under the same long suffix must not collapse into one domain.
    EXPECT_NE(DomainOf("https://one.company"), DomainOf("https://two.company"));
}

TEST(UrlRules, IgnoredExtensionIsASubstringTestAfterTheHost)
{
    struct Case {
        const char *url;
        const char *extensions;
        bool ignored;
    };
    // Each listed extension is searched as a case-insensitive substring of the text after the
    // host, query included, so "js" matches ".json" and "doc" matches ".DOCX". The host is skipped
    // whenever a scheme or a leading "//" marks where it ends.
    const Case cases[] = {
        {"http://a.com/data.json", "js", true},
        {"http://a.com/f.DOCX", "pdf doc", true},
        {"http://a.com/x?f=a.zip", "zip", true},
        {"files/x.PDF?y", "pdf", true},
        {"http://a.com/page.html", "ico jpg", false},
        // The Kelvin sign lower-cases to an ASCII k.
        {"http://a.com/map.\xE2\x84\xAAml", "kml", true},
        {"http://a.com/a.b.c.", "zip", false},
        // Hosts are not tested: these sites used to be ignored as a whole.
        {"http://www.gifts.com/", "gif", false},
        {"HTTPS://www.docker.com/x", "doc", false},
        {"//cdn.zip.com/x", "zip", false},
        {"http://zipcar.com", "zip", false},
        // Without a scheme the host cannot be told apart, so the whole text is tested.
        {"www.gifts.com/x", "gif", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.url) + " / " + c.extensions);
        EXPECT_EQ(HasIgnoredExtension(QString(c.url), QString(c.extensions)), c.ignored);
    }
}
