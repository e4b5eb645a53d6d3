#pragma once

// One crawl of a local site in a memory project, with everything it writes to, for tests that
// crawl and compare the stored rows.

#include "crawl/collector.h"
#include "crawl_test_support.h"
#include "store/project_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pw::test
{

struct CrawlRun {
    QTemporaryDir dir;
    ProjectStore store;
    InternalUrlList urls;
    CategoryList categories;
    CrawlState state;
    RecordingObserver observer;

    // Short time-outs, a test user agent, css, js and pdf ignored.
    CrawlOptions options(const QString &startUrl) const
    {
        CrawlOptions o;
        o.startUrl = startUrl;
        o.connectionTimeoutMs = 3000;
        o.responseTimeoutMs = 3000;
        o.userAgent = QStringLiteral("pagewarden-test");
        o.ignoreExtensions = QStringLiteral("css js pdf");
        return o;
    }

    // Runs the crawl on its own thread, as the front ends do, and waits for it.
    void crawl(const CrawlOptions &options)
    {
        QString error;
        ASSERT_TRUE(store.openForCrawl(DatabaseLocation::Memory, QString(),
                                       dir.filePath(QStringLiteral("work.db")), &error))
            << error.toStdString();
        state.PageLimit.store(options.pageLimit);
        TCollector collector(options, state, urls, categories, store, observer);
        collector.start();
        collector.wait();
    }

    Rows pages() { return QueryRows(store, "SELECT URL, DEEP, STATUSCODE, TITLE FROM PAGES;"); }
    Rows links(const QString &source)
    {
        return QueryRows(store, "SELECT LINK, FOLLOW, TYPE, ANCHOR FROM LINKS WHERE URL='" +
                                    source + "' ORDER BY ID;");
    }
};

} // namespace pw::test
