#pragma once

#include "crawl/crawl_observer.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <mutex>

namespace pw
{

// Progress of a crawl gathered since the last hand-over to the GUI thread.
struct CrawlProgress {
    qint64 total = -1;    // "Total URLs: %s"; -1 when not reported since
    qint64 position = -1; // position / listLength and "Loading: %s"; -1 when not reported
    qint64 listLength = 0;
    QString url;
    qint64 firstChangedRow = -1; // rows of the page list with new values; -1 when none
    qint64 lastChangedRow = -1;
    bool pagesGrew = false;
    bool categoriesGrew = false;
};

// The crawl observer of the desktop window. Lives on the GUI thread; the crawler calls it from
// its own thread. Calls the crawler waits for (run clock, store errors, completion, failure)
// are run on the GUI thread before they return. The view updates are gathered and handed over
// together at most every kHandOverMs, without waiting: the views read the guarded records, so
// they show the same rows a moment later, and the crawl never waits for a busy window.
class GuiCrawlObserver : public QObject, public CrawlObserver
{
    Q_OBJECT

  public:
    static constexpr int kHandOverMs = 40;

    explicit GuiCrawlObserver(QObject *parent = nullptr);

    void RunClockStart() override;
    void RunClockStop() override;
    void ProgressTotal(qint64 listLength) override;
    void ProgressPage(qint64 position, qint64 listLength, const QString &url) override;
    void PageRowChanged(qint64 row) override;
    void PageCountChanged() override;
    void CategoryCountChanged() override;
    void StoreError(const QString &errorText, bool boxed) override;
    void CrawlCompleted(bool beep) override;
    void CrawlFailed(const QString &message) override;

    // On the GUI thread: hands over what was gathered, now.
    void flush();

  Q_SIGNALS:
    void runClockStarted();
    void runClockStopped();
    void progress(const pw::CrawlProgress &progress);
    void storeErrorRaised(const QString &errorText, bool boxed);
    void crawlCompleted(bool beep);
    void crawlFailed(const QString &message);

  private:
    // Runs fn on the GUI thread and returns when it has run.
    void runWaiting(const std::function<void()> &fn);
    // Records a change under the lock and makes sure a hand-over is coming.
    void gather(const std::function<void(CrawlProgress &)> &change);

    std::mutex m_mutex;
    CrawlProgress m_pending;
    bool m_handOverPosted = false;
    QTimer m_handOver;
};

} // namespace pw
