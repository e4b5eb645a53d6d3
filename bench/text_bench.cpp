// Throughput of the HTML text functions on a typical page (~30 KB) and on a page at the fetch
// cap (10 MiB), plus hostile 10 MiB inputs for the regex stripper. Pages are generated here.
//   build/bench/text_bench --benchmark_min_time=0.2
#include "crawl/page_fields.h"
#include "crawl/page_loader.h"
#include "html/browser_text.h"
#include "html/entities.h"
#include "html/markup.h"
#include "html/markup_regex.h"
#include "html/readable_text.h"

#include <QString>
#include <benchmark/benchmark.h>

using namespace pw;

namespace
{

// These two sizes are in UTF-16 code units. They are also the only argument values registered by
// PAGE_BENCH, and Page() tells them apart by comparing with kTypical.
constexpr qsizetype kTypical = 30 * 1024;
constexpr qsizetype kLarge = 10 * 1024 * 1024;

// One section of an ordinary content page: headings, paragraphs with references, links, a list,
// a table, an inline script.
QString Section(int i)
{
    // Every %1 in the template takes this number, so each section gets its own id, link targets
    // and script value.
    const QString n = QString::number(i);
    return QStringLiteral(
               "<section class=\"post\" id=\"s%1\">\n"
               "  <h2 class=\"title\">Section %1: caf&eacute; &amp; cr&egrave;me</h2>\n"
               "  <p>Lorem ipsum dolor sit amet, <a href=\"/blog/post-%1.html\" "
               "rel=\"nofollow\">consectetur</a> adipiscing elit. Sed do eiusmod tempor "
               "incididunt ut labore et dolore magna aliqua &ndash; ut enim ad minim veniam, "
               "quis nostrud exercitation.<br>Ullamco laboris nisi ut aliquip ex ea commodo.</p>\n"
               "  <h3>Details &#8220;%1&#8221;</h3>\n"
               "  <ul><li><a href=\"../shop/item-%1?ref=nav#top\">Item %1</a></li>"
               "<li>Price: 12&nbsp;&euro;</li><li>Stock: in&nbsp;store</li></ul>\n"
               "  <table><tr><th>Size</th><th>Colour</th></tr><tr><td>M</td><td>Blue</td></tr>"
               "</table>\n"
               "  <script>window.dataLayer.push({section: %1, ok: a < b && c > d});</script>\n"
               "  <!-- section %1 end -->\n"
               "</section>\n")
        .arg(n);
}

QString GeneratePage(qsizetype size)
{
    QString page = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Example Shop &ndash; Caf&eacute; Equipment</title>\n"
        "<meta name=\"description\" content=\"Espresso machines, grinders &amp; more.\">\n"
        "<style>body{font:14px sans-serif} .post > h2{color:#333}</style>\n"
        "<script src=\"/js/app.js\"></script>\n</head>\n<body>\n"
        "<header><nav><a href=\"/\">Home</a> | <a href=\"/shop/\">Shop</a></nav></header>\n"
        "<h1>Caf&eacute; Equipment <span>2024</span></h1>\n");
    // The size test runs before each append, so the page can pass size - 40 by up to one section,
    // and the footer is added after that.
    for (int i = 0; page.size() < size - 40; ++i)
        page += Section(i);
    page += QStringLiteral("<footer>&copy; Example</footer>\n</body>\n</html>\n");
    return page;
}

// Both pages are built on the first call, even when only the typical one is asked for, and they
// are kept for the whole run. Any size other than kTypical returns the large page.
const QString &Page(qsizetype size)
{
    static const QString typical = GeneratePage(kTypical);
    static const QString large = GeneratePage(kLarge);
    return size == kTypical ? typical : large;
}

// Runs fn on the input and reports input bytes (UTF-16 code units) per second.
template <typename Fn> void Measure(benchmark::State &state, const QString &input, Fn fn)
{
    // DoNotOptimize keeps the result alive, so the call cannot be dropped as unused.
    for (auto _ : state)
        benchmark::DoNotOptimize(fn(input));
    // The count is in code units, not bytes. For example, each iteration on the typical page adds
    // about 30720 units, plus at most one section of overshoot.
    state.SetBytesProcessed(state.iterations() * input.size());
    state.counters["units"] = double(input.size());
}

// Each use defines BM_name and registers it once per page size. expr sits in a lambda without
// captures, so it can use only html and names at namespace scope.
#define PAGE_BENCH(name, expr)                                                                     \
    void BM_##name(benchmark::State &state)                                                        \
    {                                                                                              \
        Measure(state, Page(state.range(0)), [](const QString &html) { return expr; });            \
    }                                                                                              \
    BENCHMARK(BM_##name)->Arg(kTypical)->Arg(kLarge)->Unit(benchmark::kMillisecond)

PAGE_BENCH(HtmlDecode, HtmlDecode(html));
PAGE_BENCH(ReplaceLineBreakTags, ReplaceLineBreakTags(html));
PAGE_BENCH(StripMarkupByScan, StripMarkupByScan(html));
PAGE_BENCH(StripMarkupByRegex, StripMarkupByRegex(html));
PAGE_BENCH(ExtractTextByBrowser, ExtractTextByBrowser(html));
PAGE_BENCH(ReadableTextsAsFound, ReadableTextsAsFound(html).text);
PAGE_BENCH(CleanLinesOfReadableText, CleanLines(ReadableTextsAsFound(html).text));
PAGE_BENCH(PageTitle, PageTitle(html));
PAGE_BENCH(TagTextsH2, TagTexts(QStringLiteral("h2"), html));
PAGE_BENCH(MetaDescription, MetaDescription(html));
PAGE_BENCH(ComputePageFields, ComputePageFields(html, true));
PAGE_BENCH(CountWords, CountWords(html));
PAGE_BENCH(ContentHash, ContentHash(html));
// What the crawl does with each fetched page: readable text, hash and word count, the stored
// fields, the links; the crawl's own code for it.
PAGE_BENCH(WholePage, [&] {
    LoadedPage page;
    page.fetch.body = html;
    const CrawlLiveFlags live;
    const std::atomic<bool> stop{false};
    // The parts run in index order with default live flags and a stop flag that is never set.
    for (int part = 0; part < kPagePartCount; ++part)
        ComputePagePart(page, PagePart(part), live, stop);
    return page.contentHash.size() + page.words + page.links.anchors.size();
}());

// Inputs that defeat a backtracking regular expression engine when run on it directly.
QString Repeat(QLatin1StringView piece, qsizetype size)
{
    QString text;
    // Reserving size up front keeps the loop from growing the buffer repeatedly. Whole pieces are
    // appended, so the text can run past size by less than one piece. For example, the 7-unit
    // "<style>" needs 1497966 copies to reach 10485760, which gives 10485762 units.
    text.reserve(size);
    while (text.size() < size)
        text += piece;
    return text;
}

void BM_StripMarkupByRegexHostile(benchmark::State &state)
{
    // Each piece opens a comment, style or script block that is never closed. The array is built
    // once and shared by the three runs.
    static const QString inputs[] = {Repeat(QLatin1StringView("<!-- x >"), kLarge),
                                     Repeat(QLatin1StringView("<style>"), kLarge),
                                     Repeat(QLatin1StringView("<script a>b>"), kLarge)};
    // range(0) comes from DenseRange(0, 2) and indexes inputs directly, so it must stay within 0
    // to 2.
    Measure(state, inputs[state.range(0)],
            [](const QString &html) { return StripMarkupByRegex(html); });
    // The label follows the order of the pieces in inputs.
    state.SetLabel(state.range(0) == 0   ? "unclosed comments"
                   : state.range(0) == 1 ? "unclosed style blocks"
                                         : "unclosed script blocks");
}
BENCHMARK(BM_StripMarkupByRegexHostile)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

// BENCHMARK_MAIN supplies main(), which parses the benchmark flags and runs every registered
// benchmark.
BENCHMARK_MAIN();
