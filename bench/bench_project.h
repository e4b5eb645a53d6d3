/*
 * Builds a synthetic shop project for the benchmarks once and returns the path of its database
 * file. generatedProject writes a template database and opens a crawl store on a ".building" file
 * next to the final path. It then inserts the pages through addPage in batches of 1000 and saves
 * the result to the final path. The random generator has a fixed seed, so every generation makes
 * the same link targets. Once the final file exists, later calls return it without touching it.
 */
#pragma once

// The generated project of the result benchmarks: 100,000 pages and 3,000,000 link rows, written
// once into the temporary folder and reused by later runs.
#include "store/project_store.h"
#include "store/schema.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <random>

namespace pw::bench
{

constexpr int kPages = 100000;
// One in six of these links is external (k % 6 == 0 picks k = 0, 6, 12, 18, 24), so each page has
// 5 external and 25 internal rows.
constexpr int kLinksPerPage = 30;       // 3,000,000 LINKS rows
constexpr int kExternalTargets = 20000; // besides the 100,000 internal ones
constexpr int kAnchors = 40000;

inline QString pageUrl(int i)
{
    // Unique for each i; i % 500 spreads the pages over 500 category paths, so i = 1234 gives
    // category-234/product-1234-some-words.
    return QStringLiteral("https://www.example-shop.com/category-%1/product-%2-some-words")
        .arg(i % 500)
        .arg(i);
}

// Five headings per page in all: one H1, two H2, one H3, one H4 (500,000 TAGS rows), with many
// repeats, as templates give.
inline void addPage(ProjectStore &store, int i, std::mt19937 &rng)
{
    const QString url = pageUrl(i);
    // Pages 99000 to 99999 get only URL and DEEP, and no TAGS rows.
    const bool fetched = i < kPages - 1000; // the last thousand are still queued
    const QString title = i % 50 == 0
                              ? QStringLiteral("Example Shop")
                              : QStringLiteral("Product %1 - buy online | Example Shop").arg(i);
    // Every 40th page has an empty description, and pages i and i + 80000 share one, such as 5 and
    // 80005.
    const QString description =
        i % 40 == 0 ? QString()
                    : QStringLiteral("Buy product %1 today at a fair price with fast delivery to "
                                     "your door from Example Shop.")
                          .arg(i % 80000);
    const QString h1 = QStringLiteral("Product %1").arg(i % 90000);
    // A 40-digit, zero-padded hex string of i % 95000, so page 95001 repeats the hash of page 1.
    const QString hash = QStringLiteral("%1").arg(i % 95000, 40, 16, QLatin1Char('0'));
    if (fetched) {
        store.execute(QStringLiteral("insert into PAGES (URL,TITLE,DESCRIPTION,H1TAG,WORDCOUNT,"
                                     "DEEP,CONTENTHASH,STATUSCODE,LOADTIME) values "
                                     "(?,?,?,?,?,?,?,?,?);"),
                      {url, title, description, h1, QString::number(150 + i % 900),
                       QString::number(1 + i % 4), hash, i % 97 == 0 ? "404" : "200", "0.4"});
    } else {
        store.execute(QStringLiteral("insert into PAGES (URL,DEEP) values (?,?);"),
                      {url, QStringLiteral("3")});
    }
    const QString tag = QStringLiteral("insert into TAGS (URL,TAG,VALUE) values (?,?,?);");
    if (fetched) {
        store.execute(tag, {url, "H1", h1});
        store.execute(tag, {url, "H2", QStringLiteral("Details")});
        store.execute(tag, {url, "H2", QStringLiteral("Reviews of %1").arg(i % 30000)});
        store.execute(tag, {url, "H3", QStringLiteral("Delivery")});
        store.execute(tag, {url, "H4", QStringLiteral("Newsletter")});
    }
    // Built anew on each call but drawing from the shared rng, so the random sequence runs on
    // across pages.
    std::uniform_int_distribution<int> internal(0, kPages - 1), external(0, kExternalTargets - 1),
        anchor(0, kAnchors - 1);
    const QString link =
        QStringLiteral("insert into LINKS (URL,LINK,FOLLOW,TYPE,ANCHOR) values (?,?,?,?,?);");
    for (int k = 0; k < kLinksPerPage; ++k) {
        const bool isExternal = k % 6 == 0;
        // Internal targets are any page index and may be a queued page or the page itself.
        const QString target =
            isExternal ? QStringLiteral("https://partner-%1.example.org/").arg(external(rng))
                       : pageUrl(internal(rng));
        store.execute(link, {url, target, QStringLiteral("dofollow"),
                             isExternal ? "External" : "Internal",
                             QStringLiteral("anchor text %1").arg(anchor(rng))});
    }
}

inline QString generatedProject()
{
    // The fixed name is what lets later runs find and reuse the file.
    const QString path = QDir::temp().filePath(QStringLiteral("pagewarden_refresh_bench_v1.db"));
    // Only existence is checked; whatever file already has this name is returned as it is.
    if (QFile::exists(path))
        return path;
    QString error;
    const QString templ = path + QStringLiteral(".template");
    if (!WriteTemplateDatabase(templ, &error))
        qFatal("template: %s", qPrintable(error));
    ProjectStore store;
    const QString building = path + QStringLiteral(".building");
    if (!store.openForCrawl(DatabaseLocation::File, templ, building, &error))
        qFatal("open: %s", qPrintable(error));
    std::fprintf(stderr, "generating %d pages, %d link rows...\n", kPages, kPages * kLinksPerPage);
    std::mt19937 rng(7);
    // Relies on kPages being a multiple of 1000; otherwise the last batch would add pages past
    // kPages.
    for (int i = 0; i < kPages; i += 1000) {
        store.beginBatch();
        for (int j = i; j < i + 1000; ++j)
            addPage(store, j, rng);
        if (!store.commitBatch(&error))
            qFatal("insert: %s", qPrintable(error));
    }
    // The final path appears only after every batch has committed, because each failure stops the
    // process with qFatal first.
    if (!store.saveProjectAs(path, &error))
        qFatal("save: %s", qPrintable(error));
    store.close();
    QFile::remove(templ);
    return path;
}

} // namespace pw::bench
