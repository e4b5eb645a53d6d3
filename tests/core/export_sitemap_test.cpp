/*
 * Checks sitemap export. The XML form escapes each loc entry and keeps the list order. The HTML
 * form writes each URL exactly as stored. An empty list still yields the fixed framing lines. Only
 * names ending in .xml or .html, compared without case, produce a file.
 */
#include "export/sitemap_export.h"

#include <gtest/gtest.h>

using namespace pw;

namespace
{

// The sitemap reads only the URL, so the other members are given fixed values.
std::vector<TInternalUrl> Pages(const QStringList &urls)
{
    std::vector<TInternalUrl> pages;
    for (const QString &url : urls)
        pages.push_back(TInternalUrl{url, {}, {}, {}, -1, 0, {}});
    return pages;
}

const QByteArray Bom("\xEF\xBB\xBF");

} // namespace

TEST(SitemapExport, XmlFormEscapesTheLocAndKeepsListOrder)
{
    const ExportOutcome out = SitemapExport(
        "sitemap.XML", Pages({"http://a.com/?a=1&b=2", "http://a.com/<'\">", "http://a.com/z"}));
    ASSERT_TRUE(out.bytes);
    EXPECT_EQ(*out.bytes, Bom + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\r\n"
                                "<url>\r\n"
                                "  <loc>http://a.com/?a=1&amp;b=2</loc>\r\n"
                                "</url>\r\n"
                                "<url>\r\n"
                                "  <loc>http://a.com/&lt;&apos;&quot;&gt;</loc>\r\n"
                                "</url>\r\n"
                                "<url>\r\n"
                                "  <loc>http://a.com/z</loc>\r\n"
                                "</url>\r\n"
                                "</urlset>\r\n");
    EXPECT_TRUE(out.errors.isEmpty());
}

TEST(SitemapExport, HtmlFormWritesTheUrlAsStored)
{
    // The HTML form leaves '&' unescaped, both in the href and in the link text.
    const ExportOutcome out = SitemapExport("map.html", Pages({"http://a.com/?a=1&b=2"}));
    ASSERT_TRUE(out.bytes);
    EXPECT_EQ(*out.bytes, Bom + "<html lang=\"en\">\r\n"
                                "<head>\r\n"
                                "  <meta charset=\"utf-8\">\r\n"
                                "  <title>Sitemap</title>\r\n"
                                "</head>\r\n"
                                "<body>\r\n"
                                "<p>\r\n"
                                "  <a href=\"http://a.com/?a=1&b=2\">http://a.com/?a=1&b=2</a>\r\n"
                                "</p>\r\n"
                                "</body>\r\n"
                                "</html>\r\n");
}

TEST(SitemapExport, EmptyListKeepsTheFixedLines)
{
    // An empty XML sitemap keeps three lines: the declaration, the urlset opening tag and the
    // closing tag. The HTML page keeps its eight fixed lines.
    EXPECT_EQ(SitemapXmlLines({}).size(), 3);
    EXPECT_EQ(SitemapXmlLines({}).last(), "</urlset>");
    EXPECT_EQ(SitemapHtmlLines({}).size(), 8);
}

TEST(SitemapExport, OnlyXmlAndHtmlNamesWriteAFile)
{
    const auto pages = Pages({"http://a.com/"});
    // Only the final suffix counts, and ".htm" is not accepted, so each of these names gives no
    // bytes.
    for (const char *name : {"a.htm", "a.txt", "a", "a.xml.bak", "a.csv"})
        EXPECT_FALSE(SitemapExport(name, pages).bytes) << name;
    EXPECT_EQ(SitemapFormFor("A.Xml"), SitemapForm::Xml);
    // Case is ignored and a leading folder path does not matter.
    EXPECT_EQ(SitemapFormFor("dir/A.HTML"), SitemapForm::Html);
}
