// Throughput of the link scanners: base href, both anchor passes and the area scan of one page,
// lower-cased once. Run: build/bench/link_scan_bench
#include "crawl/anchor_scanner.h"
#include "crawl/area_scanner.h"
#include "crawl/base_href.h"

#include <benchmark/benchmark.h>

using namespace pw;

namespace
{

// About 30 KB of ordinary markup: navigation, article text with inline links, an image map,
// scripts and a footer, with mixed quoting and attribute case.
QString TypicalPage()
{
    QString page = "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
                   "<title>Example page</title><base href=\"https://www.example.com/\">"
                   "<link rel=\"stylesheet\" href=\"/css/site.css\"></head><body>\n";
    page += "<nav><ul>";
    for (int i = 0; i < 40; ++i)
        page +=
            QStringLiteral("<li class=\"nav-item\"><a href=\"/section-%1/\" title=\"Section %1\">"
                           "Section %1</a></li>")
                .arg(i);
    page += "</ul></nav>\n<main>";
    for (int p = 0; p < 60; ++p) {
        page +=
            QStringLiteral("<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do "
                           "eiusmod tempor <a href='/articles/%1.html' rel='nofollow'>incididunt"
                           "</a> ut labore et dolore magna aliqua. <strong>Ut enim</strong> ad "
                           "minim veniam, quis <A HREF=https://other.example.org/%1>nostrud</A>"
                           " exercitation ullamco laboris.</p>\n")
                .arg(p);
    }
    page += "<map name=\"m\">";
    for (int i = 0; i < 10; ++i)
        page += QStringLiteral("<area shape=\"rect\" coords=\"0,0,10,10\" href=\"/map/%1\" "
                               "alt=\"Region %1\">")
                    .arg(i);
    page += "</map><script>var s = '<a href=\\\"/js\\\">js</a>'; function f(a, b) { return a < b; "
            "}</script></main>\n<footer>";
    for (int i = 0; i < 30; ++i)
        page += QStringLiteral("<a href=\"/footer/%1\" rel=\"noopener\">Footer %1</a> | ").arg(i);
    page += "</footer></body></html>\n";
    return page;
}

QString RepeatTo(const QString &unit, qsizetype size)
{
    return unit.repeated(size / unit.size() + 1).left(size);
}

qsizetype ScanPage(const QString &html)
{
    const PageHtml page(html);
    qsizetype found = BaseHref(page).size();
    const FoundLinkVisitor count = [&found](const FoundLink &) {
        ++found;
        return true;
    };
    ScanAnchorLinks(page, nullptr, count);
    ScanAreaLinks(page, count);
    return found;
}

void Run(benchmark::State &state, const QString &html)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ScanPage(html));
    state.SetBytesProcessed(state.iterations() * html.size());
    state.counters["links"] = double(ScanPage(html));
}

constexpr qsizetype kTenMiB = 10 * 1024 * 1024;

void BM_TypicalPage(benchmark::State &state)
{
    static const QString html = TypicalPage();
    Run(state, html);
}

void BM_TenMiBPage(benchmark::State &state)
{
    static const QString html = RepeatTo(TypicalPage(), kTenMiB);
    Run(state, html);
}

// 10 MiB of openers without any ">": each tag's search for its end would reach the page's end.
void BM_TenMiBUnclosedTags(benchmark::State &state)
{
    static const QString html = RepeatTo("<a href=\"/x\" <area ", kTenMiB);
    Run(state, html);
}

// 10 MiB of nested a elements before a single "</a>": every anchor runs to the end.
void BM_TenMiBNestedAnchors(benchmark::State &state)
{
    static const QString html = RepeatTo("<a href=/x>", kTenMiB - 4) + "</a>";
    Run(state, html);
}

} // namespace

BENCHMARK(BM_TypicalPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TenMiBPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenMiBUnclosedTags)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenMiBNestedAnchors)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
