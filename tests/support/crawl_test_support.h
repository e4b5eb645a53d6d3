#pragma once

// Helpers for tests that crawl a local site and compare the stored rows.

#include "crawl/crawl_observer.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>
#include <ostream>
#include <vector>

// Readable QStrings in assertion messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace pw
{
class ProjectStore;
}

namespace pw::test
{

// Rows of a query as text, one list per row; NULL reads as "<null>".
using Rows = std::vector<QStringList>;
Rows QueryRows(ProjectStore &store, const QString &sql);
// The same on a database file, opened read-write without create.
Rows QueryFileRows(const QString &dbPath, const QString &sql);

// Records the observer calls in order ("RunClockStart", "CrawlCompleted(1)", "StoreError(1,
// text)", ...) except the progress and view updates. onPage runs at each ProgressPage,
// onRowChanged at each PageRowChanged (on the crawl thread, right before the page is stored).
class RecordingObserver : public CrawlObserver
{
  public:
    void RunClockStart() override { record(QStringLiteral("RunClockStart")); }
    void RunClockStop() override { record(QStringLiteral("RunClockStop")); }
    void ProgressTotal(qint64) override {}
    void ProgressPage(qint64 position, qint64 listLength, const QString &url) override;
    void PageRowChanged(qint64 row) override
    {
        if (onRowChanged)
            onRowChanged(row);
    }
    void PageCountChanged() override {}
    void CategoryCountChanged() override {}
    void StoreError(const QString &errorText, bool boxed) override;
    void CrawlCompleted(bool beep) override;
    void CrawlFailed(const QString &message) override;

    QStringList calls() const;
    QStringList pagesLoaded() const;
    std::function<void(const QString &url)> onPage;
    std::function<void(qint64 row)> onRowChanged;

  private:
    void record(const QString &call);
    mutable std::mutex m_mutex;
    QStringList m_calls;
    QStringList m_pages;
};

} // namespace pw::test
