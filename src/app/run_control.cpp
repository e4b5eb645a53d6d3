/*
 * Drives one crawl from the Start button back to an idle window, with m_state moving through Idle,
 * Running and Stopping. start checks the URL, opens the session's store, resets options and
 * results, then probes the start URL in a background job whose result continueStart uses to launch
 * the crawler thread. Crawler events arrive through GuiCrawlObserver signals: progress updates the
 * status panels and grows the lists at most once per kListSyncMs. Completion or failure runs a
 * last refresh, and finishWhenDone returns the window to Idle only after both that refresh and the
 * crawler thread have finished. shutDown stops everything when the window closes.
 */
#include "run_control.h"

#include "app_environment.h"
#include "audit/audit_rules.h"
#include "audit_pane.h"
#include "desktop.h"
#include "detail_panes.h"
#include "gui_crawl_observer.h"
#include "history/url_history.h"
#include "models/categories_model.h"
#include "models/internal_urls_model.h"
#include "models/links_model.h"
#include "option_rows.h"
#include "refresh_controller.h"
#include "result_tabs.h"
#include "session/crawl_session.h"
#include "settings/settings.h"
#include "status_panels.h"
#include "store/project_store.h"
#include "store/store_files.h"
#include "translation/translation.h"
#include "ui_text.h"
#include "url_row.h"
#include "version.h"
#include "window_caption.h"
#include "window_parts.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QThread>
#include <QToolButton>

namespace pw
{

RunControl::RunControl(WindowParts &parts, QObject *parent) : QObject(parent), m_parts(parts)
{
    m_observer = new GuiCrawlObserver(this);
    connect(m_observer, &GuiCrawlObserver::runClockStarted, this, &RunControl::runClockStarted);
    connect(m_observer, &GuiCrawlObserver::runClockStopped, this, &RunControl::runClockStopped);
    connect(m_observer, &GuiCrawlObserver::progress, this, &RunControl::showProgress);
    connect(m_observer, &GuiCrawlObserver::storeErrorRaised, this, &RunControl::showStoreError);
    connect(m_observer, &GuiCrawlObserver::crawlCompleted, this, &RunControl::IslemTamam);
    connect(m_observer, &GuiCrawlObserver::crawlFailed, this, &RunControl::CollectorTerminate);
    // The elapsed time and rate are updated once a second. m_listSync is single-shot, so it only
    // throttles syncGrownLists and never repeats on its own.
    m_elapsedTimer.setInterval(1000);
    connect(&m_elapsedTimer, &QTimer::timeout, this, &RunControl::TimerElapsedTimer);
    m_listSync.setSingleShot(true);
    m_listSync.setInterval(kListSyncMs);
    connect(&m_listSync, &QTimer::timeout, this, &RunControl::syncGrownLists);
}

RunControl::~RunControl()
{
    // shutDown guards itself with m_closing, so an earlier explicit call makes this one do
    // nothing.
    shutDown();
}

// Kept in m_options; start carries these two words across its reset of the options.
void RunControl::setLinkTypeWords(const QString &internal, const QString &external)
{
    m_options.internalWord = internal;
    m_options.externalWord = external;
}

void RunControl::startButtonClicked()
{
    // A disabled button (while stopping, or while the status codes are checked) takes no
    // clicks, and neither does Enter in the URL box.
    if (!m_parts.urlRow->startButton()->isEnabled())
        return;
    // In the Stopping state a click does nothing, and the button is disabled then anyway.
    if (m_state == State::Idle)
        start();
    else if (m_state == State::Running)
        stop();
}

void RunControl::start()
{
    UrlRow *urlRow = m_parts.urlRow;
    const MainMenu &menu = m_parts.menu;
    // The HTTP stack is read from the menu before anything else changes.
    const HttpStack stack = menu.openSslV3->isChecked() ? HttpStack::V3 : HttpStack::V1;

    // The trimmed URL is written back so the box shows exactly what is used. An empty URL warns
    // and returns before any state changes.
    const QString typed = urlRow->urlText().trimmed();
    urlRow->setUrlText(typed);
    if (typed.isEmpty()) {
        m_parts.desktop->message(m_parts.window, MessageIcon::Warning, T("Warning"),
                                 T("Please enter the URL!"));
        urlRow->urlBox()->setFocus();
        return;
    }

    // A new crawl replaces the results shown: results not saved yet are offered for saving.
    if (m_mayReplaceResults && !m_mayReplaceResults())
        return;
    // If the store cannot be opened, the state stays Idle and neither the cursor nor the button
    // has changed yet.
    const bool memory = menu.databaseMemory->isChecked();
    m_parts.window->setWindowTitle(ProjectCaption(QString(), true));
    QString error;
    if (!m_parts.session->openForCrawl(memory ? DatabaseLocation::Memory : DatabaseLocation::File,
                                       m_parts.environment->templatePath, m_workingFile, false,
                                       &error)) {
        m_parts.desktop->message(m_parts.window, MessageIcon::Information, productName(),
                                 DatabaseOpenErrorMessage(error));
        return;
    }

    QApplication::setOverrideCursor(Qt::BusyCursor);
    // Records the override so that exactly one of finishWhenDone or shutDown restores it.
    m_cursorSet = true;
    CrawlState &state = m_parts.session->records().state;
    state.StopRequested = false; // the crawl's stop flag, which the probe tests as well

    // The options are reset to defaults and refilled from the settings, then the two link-type
    // words set through setLinkTypeWords are put back.
    const QString internalWord = m_options.internalWord;
    const QString externalWord = m_options.externalWord;
    m_options = CrawlOptions();
    m_options.live = m_parts.session->records().live;
    FillCrawlOptions(*m_parts.settings, &m_options);
    m_options.httpStack = stack;
    m_options.internalWord = internalWord;
    m_options.externalWord = externalWord;

    // From here on the button reads STOP and a click calls stop. The option rows stay locked until
    // finishWhenDone.
    urlRow->startButton()->setText(T("STOP"));
    m_state = State::Running;
    setOptionRowsEnabled(false);
    // The report reads the lists, which this crawl empties and refills.
    m_parts.tabs->exportReportButton()->setEnabled(false);

    // The cleaned URL is shown in the box before the probe runs, and clearResults empties the
    // record lists and models before the first refresh.
    const QString url = CrawlSession::CleanStartUrl(typed);
    urlRow->setUrlText(url);
    clearResults();

    state.AdmittedCount = 0;
    // The page limit is written both to the crawl state and to the options.
    const quint64 limit = quint64(m_parts.scopeRow->pageLimit()->value());
    state.PageLimit = limit;
    m_options.pageLimit = limit;

    // Rearming stays on for the crawl and is switched off in IslemTamam.
    m_parts.refresh->setRearming(true);
    m_parts.refresh->refresh();

    StatusPanels *status = m_parts.status;
    for (int panel : {0, 1, 2})
        status->clear(panel);
    status->setLoading(url);

    // The start URL is fetched once to follow a redirect; off the GUI thread, since it can
    // take as long as the time-outs.
    m_probe = BackgroundJob::run(
        this,
        [session = m_parts.session, url, options = m_options] {
            // The worker lambda captures the session pointer, the URL and its own copy of the
            // options, so it reads no RunControl member. shutDown cancels the job and waits for
            // it.
            return session->ProbeStartUrl(url, options);
        },
        [this](const QString &resolved) { continueStart(resolved); });
}

void RunControl::continueStart(const QString &startUrl)
{
    UrlRow *urlRow = m_parts.urlRow;
    // An empty probe result keeps the typed URL, and a different one, such as the target of a
    // redirect, replaces it. m_options.startUrl is then read back from the box.
    if (!startUrl.isEmpty() && startUrl != urlRow->urlText())
        urlRow->setUrlText(startUrl);
    m_options.startUrl = urlRow->urlText();
    m_options.scope =
        m_parts.scopeRow->subdomainName()->isChecked() ? CrawlScope::Subdomain : CrawlScope::Domain;
    urlRow->setHistory(HistoryEkle(m_parts.environment->settingsFolder, m_options.startUrl));
    m_parts.settings->setStartUrl(m_options.startUrl);
    launchCrawler();
}

void RunControl::launchCrawler()
{
    // The session owns the crawler's thread; its end is what completion waits for.
    m_parts.session->startCrawl(m_options, *m_observer);
    // The finished handler compares its thread with m_collector, so a late signal from an earlier
    // crawl's thread is ignored. m_collectorDone keeps collectorFinished from running twice, once
    // through the direct check and once through the signal.
    QThread *collector = m_parts.session->crawlThread();
    m_collector = collector;
    m_collectorDone = false;
    auto finished = [this, collector] {
        if (collector == m_collector && !m_collectorDone)
            collectorFinished();
    };
    // The direct isFinished check after connecting covers a thread that ended before the
    // connection existed.
    connect(collector, &QThread::finished, this, finished);
    // A crawl can end before the connection is made (a stop during the probe).
    if (collector->isFinished())
        finished();
}

void RunControl::stop()
{
    // The button stays disabled until finishWhenDone, and the Stopping state makes
    // startButtonClicked ignore clicks.
    m_parts.session->stopCrawl();
    QToolButton *button = m_parts.urlRow->startButton();
    button->setText(T("Stopping..."));
    button->setEnabled(false);
    m_state = State::Stopping;
}

void RunControl::setOptionRowsEnabled(bool enabled)
{
    m_parts.scopeRow->setEnabled(enabled);
    m_parts.optionRows->setEnabled(enabled);
}

void RunControl::clearResults()
{
    // The record lists are emptied before the models reset, because the models read those lists.
    // The grow flags are cleared so a pending sync finds nothing to do.
    CrawlRecords &records = m_parts.session->records();
    records.internalUrls.clear();
    records.foundLinks.clear();
    records.categories.clear();
    m_pagesGrew = m_categoriesGrew = false;
    ResultTabs *tabs = m_parts.tabs;
    tabs->internalUrlsModel()->resetRows();
    tabs->linksModel()->resetRows();
    tabs->categoriesModel()->resetRows();
    tabs->clearPanes();
}

void RunControl::runClockStarted()
{
    // The rate samples restart with a (0, 0) sample, so the first rate is measured from the start
    // of the run.
    m_runClock.start();
    m_parts.status->setElapsedSeconds(0);
    m_pageRate.clear();
    m_position = 0;
    m_pageRate.add(0, 0);
    m_elapsedTimer.start();
}

void RunControl::runClockStopped()
{
    m_elapsedTimer.stop();
    // Runs even when the clock never started, so the final rows are listed either way.
    syncGrownLists(); // the last rows are listed at once
    if (!m_runClock.isValid())
        return;
    const qint64 elapsed = m_runClock.elapsed();
    m_parts.status->setElapsedSeconds(elapsed);
    // Once the crawl has ended, the rate of the whole run.
    m_pageRate.clear();
    m_pageRate.add(0, 0);
    // After the crawl the samples are replaced by just the start and the end, so the rate shown
    // covers the whole run.
    m_pageRate.add(elapsed, m_position);
    m_parts.status->setRate(m_pageRate.perSecond());
}

void RunControl::TimerElapsedTimer()
{
    const qint64 elapsed = m_runClock.elapsed();
    m_parts.status->setElapsedSeconds(elapsed);
    // Each one-second tick adds a sample of the current position, so the rate follows the latest
    // progress.
    m_pageRate.add(elapsed, m_position);
    m_parts.status->setRate(m_pageRate.perSecond());
}

void RunControl::showProgress(const CrawlProgress &progress)
{
    StatusPanels *status = m_parts.status;
    // A negative total or position means the value was not reported, and the panel keeps its old
    // value.
    if (progress.total >= 0)
        status->setTotal(progress.total);
    if (progress.position >= 0) {
        m_position = progress.position;
        status->setPosition(progress.position, progress.listLength);
        status->showProgress(progress.position, progress.listLength, QStringLiteral("%p%"));
        status->setLoading(progress.url);
    }
    // Growth is OR-ed into the flags. The lists sync at once only when no throttle is pending;
    // otherwise the timer's timeout picks the flags up. For example, three events within
    // kListSyncMs give one sync at the first event and one more at the timeout.
    m_pagesGrew = m_pagesGrew || progress.pagesGrew;
    m_categoriesGrew = m_categoriesGrew || progress.categoriesGrew;
    if (!m_listSync.isActive())
        syncGrownLists();
    // Rows the view does not list yet are read when they are added.
    if (progress.firstChangedRow >= 0)
        m_parts.tabs->internalUrlsModel()->rowsChanged(progress.firstChangedRow,
                                                       progress.lastChangedRow);
}

void RunControl::syncGrownLists()
{
    // When nothing grew, it returns without restarting the timer, so the next progress event syncs
    // immediately.
    if (!m_pagesGrew && !m_categoriesGrew)
        return;
    ResultTabs *tabs = m_parts.tabs;
    // std::exchange reads and clears each flag in one step, so growth reported during the sync is
    // not lost.
    if (std::exchange(m_pagesGrew, false))
        tabs->internalUrlsModel()->syncRowCount();
    if (std::exchange(m_categoriesGrew, false))
        tabs->categoriesModel()->syncRowCount();
    m_listSync.start();
}

void RunControl::showStoreError(const QString &errorText, bool boxed)
{
    // No message boxes are shown once the window is closing.
    if (m_closing)
        return;
    if (boxed)
        m_parts.desktop->message(m_parts.window, MessageIcon::Error, T("Error"),
                                 StatementErrorMessage(errorText));
    else
        m_parts.desktop->message(m_parts.window, MessageIcon::Information, productName(),
                                 StatementErrorMessage(errorText));
}

// m_completing makes this run once per crawl, even if a failure and a completion both arrive. The
// beep choice is kept for finishWhenDone.
void RunControl::IslemTamam(bool beep)
{
    if (m_completing)
        return;
    m_completing = true;
    m_completionBeep = beep;
    syncGrownLists();
    m_refreshDone = false;
    RefreshController *refresh = m_parts.refresh;
    refresh->setRearming(false);
    // While closing, no refresh runs and the refresh counts as done, so finishWhenDone only clears
    // m_completing.
    if (m_closing) {
        m_refreshDone = true;
        finishWhenDone();
        return;
    }
    refresh->refresh([this] {
        m_refreshDone = true;
        finishWhenDone();
    });
    refresh->stopTimer();
}

void RunControl::collectorFinished()
{
    m_collectorDone = true;
    finishWhenDone();
}

// The three flags can become true in any order; whichever is set last lets this run. Clearing
// m_completing first makes it run once.
void RunControl::finishWhenDone()
{
    // The window is idle again once the last refresh is shown and the crawler thread is gone,
    // so the next Start never overlaps the end of this crawl.
    if (!m_completing || !m_refreshDone || !m_collectorDone)
        return;
    m_completing = false;
    // While closing, the widgets are left untouched.
    if (m_closing)
        return;
    if (m_completionBeep)
        m_parts.desktop->beep();
    QToolButton *button = m_parts.urlRow->startButton();
    button->setText(T("Start"));
    button->setEnabled(true);
    m_state = State::Idle;
    m_parts.status->hideProgress();
    // A crawl ended by STOP says so: its results are not the whole site.
    const bool stopped = m_parts.session->records().state.StopRequested.load();
    m_parts.status->setActivity(stopped ? T("Stopped") : T("Completed"));
    setOptionRowsEnabled(true);
    m_parts.tabs->exportReportButton()->setEnabled(true);
    if (m_parts.refresh->lastAuditEmpty())
        m_parts.tabs->auditPane()->setPlainLine(TranslateText(NoIssuesText()));
    if (m_cursorSet) {
        QApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
    // The failure text is taken and cleared, so it is shown only once. The start-page error is
    // reported only when there is no failure message.
    const QString failure = std::exchange(m_failure, QString());
    if (!failure.isEmpty())
        m_parts.desktop->message(m_parts.window, MessageIcon::Error, T("ERROR"), failure);
    // A start page that yielded nothing leaves a crawl of one empty row: say why.
    const QString startError = m_parts.session->startPageError();
    if (failure.isEmpty() && !startError.isEmpty()) {
        const QString text = TFormat("The start page could not be fetched: %s", startError);
        m_parts.status->setActivity(text);
        m_parts.desktop->message(m_parts.window, MessageIcon::Warning, productName(), text);
    }
    Q_EMIT completed();
}

// An empty message is replaced by a generic one. The crawl then finishes through IslemTamam
// without a beep.
void RunControl::CollectorTerminate(const QString &message)
{
    m_elapsedTimer.stop();
    m_failure = message.isEmpty() ? QStringLiteral("The crawl ended through an error.") : message;
    IslemTamam(false);
}

void RunControl::projectShown()
{
    // During a crawl the button stays disabled; finishWhenDone enables it later.
    if (m_state == State::Idle)
        m_parts.tabs->exportReportButton()->setEnabled(true);
}

// The order matters: the observer is closed first, then the crawl is asked to stop, then the probe
// job and the crawler thread are waited for, and only then is the cursor restored. m_closing also
// makes IslemTamam and finishWhenDone skip the window.
void RunControl::shutDown()
{
    if (m_closing)
        return;
    m_closing = true;
    m_elapsedTimer.stop();
    // The crawler no longer waits for this window, so its thread ends without an event loop.
    m_observer->close();
    m_parts.session->stopCrawl();
    m_probe.cancelAndWait();
    m_parts.session->waitForCrawl();
    if (m_cursorSet) {
        QApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
}

} // namespace pw
