/*
 * Fetches a page for the analyzer and fills a PageAnalysis. AnalyzeUrl fetches the body, and
 * ReadPageFields parses it once into an HtmlDocument for the title and headings while the
 * description is scanned from the raw source. When a conversion host is set, a second fetch
 * through ConversionServiceUrl fills the contents. AnalyzeOptionsFrom goes through the crawl's
 * option filling, so the analyzer fetches with the crawl's settings. The remaining helpers measure
 * text laid out as lines and build the readable text.
 */
#include "analyze/page_analysis.h"

#include "analyze/page_readers.h"
#include "crawl/page_fields.h"
#include "crawl/page_loader.h"
#include "fetch/fetcher.h"
#include "html/html_document.h"
#include "html/readable_text.h"
#include "settings/settings.h"
#include "text/lines.h"
#include "urls/form_url_encoding.h"

namespace pw
{

AnalyzeOptions AnalyzeOptionsFrom(const Settings &settings)
{
    CrawlOptions crawl;
    FillCrawlOptions(settings, &crawl);
    return {FetchOptionsOf(crawl), settings.conversionHost()};
}

QString ConversionServiceUrl(const QString &host, const QString &url)
{
    QString base = host.trimmed();
    // Every trailing slash is stripped, so a host ending in "//" loses both and the path joins
    // with exactly one slash.
    while (base.endsWith(u'/'))
        base.chop(1);
    if (!base.contains(QLatin1StringView("://")))
        base.prepend(QLatin1StringView("https://"));
    return base + QLatin1StringView("/services/html2txt?url=") + FormUrlEncode(url);
}

void ReadPageFields(const QString &source, PageAnalysis *analysis)
{
    const HtmlDocument document(source);
    analysis->title = DocumentTitle(document);
    analysis->description = MetaDescription(source);
    const char *const tags[] = {"h1", "h2", "h3"};
    // The loop runs over the fixed heading slots, so tags must hold one entry per slot, in H1, H2,
    // H3 order.
    for (size_t level = 0; level < analysis->headings.size(); ++level)
        analysis->headings[level] = DocumentHeadings(tags[level], document);
}

PageAnalysis AnalyzeUrl(const QString &url, const AnalyzeOptions &options,
                        const std::atomic<bool> *stopRequested)
{
    PageAnalysis analysis;
    analysis.url = url;
    FetchResult page = FetchPage(url, options.fetch, stopRequested);
    analysis.source = std::move(page.body);
    analysis.statusCode = page.statusCode;
    analysis.fetchError = page.errorMessage;
    // This runs even when the fetch failed, over whatever body came back.
    ReadPageFields(analysis.source, &analysis);

    if (!options.conversionHost.trimmed().isEmpty()) {
        FetchResult text = FetchPage(ConversionServiceUrl(options.conversionHost, url),
                                     options.fetch, stopRequested);
        // An empty body puts the error text in the Contents view, so a failed conversion is shown
        // rather than left blank.
        analysis.contents = text.body.isEmpty() ? text.errorMessage : text.body;
    }
    return analysis;
}

qsizetype LinesTextLength(const QStringList &lines)
{
    qsizetype length = 0;
    // The + 2 counts the CR LF after each line: the single line "0123456789" gives 10 + 2 = 12.
    for (const QString &line : lines)
        length += line.size() + 2;
    return length;
}

qsizetype LinesTextLength(QStringView text)
{
    return LinesTextLength(SplitLines(text));
}

QString AnalyzerReadableText(const QString &source)
{
    return CleanLines(GetReadableText(source));
}

} // namespace pw
