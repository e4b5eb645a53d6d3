#pragma once

#include "model/records.h"
#include "page_rate.h"
#include "threads/background_job.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QThread;

namespace pw
{

class GuiCrawlObserver;
struct CrawlProgress;
struct WindowParts;

// Start and Stop of a crawl, its progress in the status bar, the elapsed time and its end.
//
//   Idle ("Start") --Start--> Running ("STOP") --Stop--> Stopping ("Stopping...", disabled)
//   Running or Stopping --completion--> Idle
//
// Start fetches the start URL once to follow a redirect; that fetch runs on a worker thread,
// so the window stays responsive for as long as the time-outs allow.
class RunControl : public QObject
{
    Q_OBJECT

  public:
    enum class State { Idle, Starting, Running, Stopping };

    RunControl(WindowParts &parts, QObject *parent = nullptr);
    ~RunControl() override;

    State state() const { return m_state; }
    bool crawlRunning() const { return m_state != State::Idle; }
    // The window's working database file, drawn when the window is first shown.
    void setWorkingFile(const QString &path) { m_workingFile = path; }
    // Asked before a new crawl replaces the results; false keeps them and starts nothing.
    void setMayReplaceResults(std::function<bool()> ask) { m_mayReplaceResults = std::move(ask); }
    QString workingFile() const { return m_workingFile; }
    // The words stored as link types, translated once at window creation.
    void setLinkTypeWords(const QString &internal, const QString &external);

    // BitBtn1Click: Start when idle, Stop while running, nothing otherwise.
    void startButtonClicked();
    // A loaded project's lists are shown: the report can be written from them, unless a crawl
    // has started meanwhile.
    void projectShown();
    // Stops the crawl (if any) and waits for its thread; for closing the window.
    void shutDown();

  Q_SIGNALS:
    // The crawl ended and the window is idle again.
    void completed();

  private:
    void start();
    void stop();
    void continueStart(const QString &startUrl);
    void launchCrawler();
    void setOptionRowsEnabled(bool enabled);
    void clearResults();

    // Crawl observer, on the GUI thread
    void runClockStarted();
    void runClockStopped();
    void showProgress(const CrawlProgress &progress);
    // Brings the lists' row counts up to what the crawler admitted, at most every kListSyncMs.
    void syncGrownLists();
    void showStoreError(const QString &errorText, bool boxed);
    void IslemTamam(bool beep);
    void CollectorTerminate(const QString &message);
    void TimerElapsedTimer();
    void collectorFinished();
    void finishWhenDone();

    WindowParts &m_parts;
    State m_state = State::Idle;
    CrawlOptions m_options;
    QString m_workingFile;
    std::function<bool()> m_mayReplaceResults;
    GuiCrawlObserver *m_observer = nullptr;
    QPointer<QThread> m_collector;
    BackgroundJob m_probe;
    QTimer m_elapsedTimer;
    // Rows inserted into a list of a million make the view lay out and paint it again: the
    // grown lists are brought up to date a few times a second, not at every progress report.
    static constexpr int kListSyncMs = 250;
    QTimer m_listSync;
    bool m_pagesGrew = false;
    bool m_categoriesGrew = false;
    QElapsedTimer m_runClock;
    PageRate m_pageRate;
    qint64 m_position = 0; // the crawl's last reported position
    bool m_cursorSet = false;
    bool m_closing = false;
    // Completion waits for its refresh and for the crawler thread's end.
    bool m_completing = false;
    bool m_completionBeep = false;
    bool m_refreshDone = false;
    bool m_collectorDone = true;
    QString m_failure; // the error that ended the crawl, shown after completion
};

} // namespace pw
