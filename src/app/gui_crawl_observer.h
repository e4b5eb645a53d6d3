#pragma once

#include "crawl/crawl_observer.h"
#include "gui_hand_over.h"

#include <QObject>
#include <utility>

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
// its own. Calls the crawler waits for (run clock, store errors, completion, failure) run on the
// GUI thread before they return; the view updates are gathered and handed over together
// (GuiHandOver): the views read the guarded records, so they show the same rows a moment later,
// and the crawl never waits for a busy window.
class GuiCrawlObserver : public QObject, public CrawlObserver
{
    Q_OBJECT

  public:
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
    // On the GUI thread, when the window closes: nothing more is handed over, and the crawler
    // no longer waits for the window.
    void close() { m_handOver->close(); }

  Q_SIGNALS:
    void runClockStarted();
    void runClockStopped();
    void progress(const pw::CrawlProgress &progress);
    void storeErrorRaised(const QString &errorText, bool boxed);
    void crawlCompleted(bool beep);
    void crawlFailed(const QString &message);

  private:
    template <typename Change> void gather(Change &&change)
    {
        if (m_pending.add(std::forward<Change>(change)))
            m_handOver->armDelivery();
    }

    GuiHandOver *m_handOver;
    GatheredUpdates<CrawlProgress> m_pending;
};

} // namespace pw
