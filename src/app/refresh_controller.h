#pragma once

#include "results/result_refresh.h"
#include "threads/background_job.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

class QAction;
class QWidget;

namespace pw
{

class Desktop;
class CrawlSession;
class IssuesView;
class ResultTabs;

// The refresh of the result views. The grouped queries and the audit scan whole tables, which
// takes longer than a frame on a large project, so each refresh runs on a worker thread and
// the views take its outcome on the GUI thread. While a crawl runs the five-second timer
// re-arms itself after each refresh as long as "Display Unfinished Results" is checked. The
// issues overview takes each refresh's rows and looks its pages up in the session's store.
class RefreshController : public QObject
{
    Q_OBJECT

  public:
    static constexpr int kIntervalMs = 5000;

    RefreshController(CrawlSession &session, ResultTabs *tabs, QAction *displayUnfinishedResults,
                      Desktop &desktop, QWidget *window);
    ~RefreshController() override;

    // One refresh now (TimerRefreshLinksTimer): stops the timer; when the outcome is shown,
    // runs then, and re-arms the timer if re-arming is on and the option is checked. A request
    // while a refresh runs is served by one more refresh after it.
    void refresh(std::function<void()> then = {});
    // Whether outcomes re-arm the timer: on from a crawl's start (or a project load) until its
    // completion.
    void setRearming(bool on) { m_rearming = on; }
    void startTimer();
    void stopTimer();
    bool timerActive() const { return m_timer.isActive(); }
    bool isBusy() const { return m_worker.pending(); }
    // Waits for a running refresh and page look-up, and drops what is still queued (closing the
    // window).
    void shutDown();

    bool lastAuditEmpty() const { return m_lastAuditEmpty; }

  Q_SIGNALS:
    void refreshed();

  private:
    void startWorker();
    void workerDone(RefreshOutcome outcome, RefreshOutcome kept);

    CrawlSession &m_session;
    ResultTabs *m_tabs;
    QPointer<IssuesView> m_issues; // gone before this when the window is destroyed
    QAction *m_displayUnfinished;
    Desktop &m_desktop;
    QWidget *m_window;
    QTimer m_timer;
    bool m_rearming = false;
    bool m_again = false; // one more refresh was asked for while one ran
    bool m_shutDown = false;
    BackgroundJob m_worker;
    std::vector<std::function<void()>> m_running; // continuations of the refresh under way
    std::vector<std::function<void()>> m_waiting; // continuations of the next one
    bool m_lastAuditEmpty = true;
};

} // namespace pw
