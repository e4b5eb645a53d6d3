/*
 * Builds a sitemap file from a page list: the file name's extension picks the XML or HTML form,
 * each form is built as a list of lines with three lines per page, and TextFileBytes turns those
 * lines into the file's bytes. SitemapExport is the entry point; the other functions can also be
 * called on their own.
 */
#include "export/sitemap_export.h"

namespace pw
{

std::optional<SitemapForm> SitemapFormFor(const QString &fileName)
{
    // Only an exact match of the extension returned by LowerExtension picks a form; every other
    // value gives no form.
    const QString ext = LowerExtension(fileName);
    if (ext == QLatin1String(".xml"))
        return SitemapForm::Xml;
    if (ext == QLatin1String(".html"))
        return SitemapForm::Html;
    return std::nullopt;
}

QString SitemapXmlEscape(const QString &url)
{
    QString out;
    // The input size is only a floor: each escaped character adds three to five units, so "a&b"
    // becomes the seven units a&amp;b.
    out.reserve(url.size());
    for (const QChar c : url) {
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'\'':
            out += QLatin1String("&apos;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QStringList SitemapXmlLines(const std::vector<TInternalUrl> &pages)
{
    QStringList lines;
    // Three lines per page, plus the two opening lines and the closing one.
    lines.reserve(qsizetype(pages.size()) * 3 + 3);
    lines << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
          << QStringLiteral("<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">");
    for (const TInternalUrl &page : pages) {
        lines << QStringLiteral("<url>")
              << QStringLiteral("  <loc>") + SitemapXmlEscape(page.FPage) + QStringLiteral("</loc>")
              << QStringLiteral("</url>");
    }
    lines << QStringLiteral("</urlset>");
    return lines;
}

QStringList SitemapHtmlLines(const std::vector<TInternalUrl> &pages)
{
    QStringList lines;
    // Three lines per page, plus six head lines and the two closing ones.
    lines.reserve(qsizetype(pages.size()) * 3 + 8);
    lines << QStringLiteral("<html lang=\"en\">") << QStringLiteral("<head>")
          << QStringLiteral("  <meta charset=\"utf-8\">")
          << QStringLiteral("  <title>Sitemap</title>") << QStringLiteral("</head>")
          << QStringLiteral("<body>");
    for (const TInternalUrl &page : pages) {
        lines << QStringLiteral("<p>")
              << QStringLiteral("  <a href=\"") + page.FPage + QStringLiteral("\">") + page.FPage +
                     QStringLiteral("</a>")
              << QStringLiteral("</p>");
    }
    lines << QStringLiteral("</body>") << QStringLiteral("</html>");
    return lines;
}

ExportOutcome SitemapExport(const QString &fileName, const std::vector<TInternalUrl> &pages)
{
    const std::optional<SitemapForm> form = SitemapFormFor(fileName);
    // An extension that picks no form gives empty bytes and no errors.
    if (!form)
        return {};
    return {
        TextFileBytes(*form == SitemapForm::Xml ? SitemapXmlLines(pages) : SitemapHtmlLines(pages)),
        {}};
}

} // namespace pw
