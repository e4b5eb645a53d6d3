#include "refresh_controller.h"

#include "audit_pane.h"
#include "desktop.h"
#include "dispose.h"
#include "issues_view.h"
#include "lookup/detail_lookup.h"
#include "lookup/issue_pages.h"
#include "result_tabs.h"
#include "session/crawl_session.h"
#include "ui_text.h"
#include "version.h"

#include <QAction>

namespace pw
{

RefreshController::RefreshController(CrawlSession &session, ResultTabs *tabs,
                                     QAction *displayUnfinishedResults, Desktop &desktop,
                                     QWidget *window)
    : QObject(window), m_session(session), m_tabs(tabs),
      m_displayUnfinished(displayUnfinishedResults), m_desktop(desktop), m_window(window)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { refresh(); });
    m_issues = m_tabs->issuesView();
    m_issues->setPageLookup(
        [&store = m_session.store()](const IssueRow &row) { return LookUpIssuePages(store, row); });
    connect(m_issues, &IssuesView::lookupFailed, this, [this](const QString &error) {
        m_desktop.message(m_window, MessageIcon::Error, T("Error"),
                          QStringLiteral("Exception raised with message: ") + error);
    });
}

RefreshController::~RefreshController()
{
    shutDown();
}

void RefreshController::refresh(std::function<void()> then)
{
    if (m_shutDown)
        return;
    m_timer.stop();
    if (isBusy()) {
        m_again = true;
        if (then)
            m_waiting.push_back(std::move(then));
        return;
    }
    if (then)
        m_running.push_back(std::move(then));
    startWorker();
}

void RefreshController::startWorker()
{
    CrawlSession &session = m_session;
    // Once the crawl has ended (or a project is loaded) the project no longer grows: then the
    // indexes of the detail look-ups are built, once; a crawl's inserts would pay for them.
    const bool settled = session.crawlCompleted() || !session.crawlRunning();
    m_worker = BackgroundJob::run(
        this,
        [&session, settled] {
            if (settled)
                CreateLookupIndexes(session.store(), nullptr); // without them look-ups scan
            RefreshOutcome outcome = session.computeRefresh();
            // The views read the record lists themselves; the copy would only be freed on the
            // GUI thread.
            outcome.results.internalUrls = {};
            // The session keeps a copy and the views take the lists: the copy is made here,
            // where a list of a million rows costs no frame.
            auto kept = std::make_shared<RefreshOutcome>(outcome);
            return std::make_pair(std::move(outcome), std::move(kept));
        },
        [this](std::pair<RefreshOutcome, std::shared_ptr<RefreshOutcome>> done) {
            workerDone(std::move(done.first), std::move(*done.second));
        });
}

void RefreshController::workerDone(RefreshOutcome outcome, RefreshOutcome kept)
{
    // The exports and the report read the session's last refresh, not the views.
    DisposeOffThread(m_session.adoptRefresh(std::move(kept)));
    const QStringList errors = outcome.results.errors;
    m_tabs->showSnapshot(std::move(outcome.results), outcome.tablesFresh);
    // An audit left for later during the crawl: the views keep the lines they show.
    if (outcome.auditFresh) {
        m_lastAuditEmpty = outcome.audit.empty();
        m_tabs->auditPane()->setLines(std::move(outcome.audit));
        m_issues->setRows(std::move(outcome.issues));
    }
    DisposeOffThread(std::move(outcome));
    std::vector<std::function<void()>> done = std::exchange(m_running, {});

    if (m_again) {
        m_again = false;
        m_running = std::exchange(m_waiting, {});
        startWorker();
    }
    for (const QString &error : errors)
        m_desktop.message(m_window, MessageIcon::Information, productName(), error);
    for (const auto &then : done)
        then();
    if (!isBusy() && m_rearming && m_displayUnfinished->isChecked())
        m_timer.start();
    Q_EMIT refreshed();
}

void RefreshController::startTimer()
{
    m_timer.start();
}

void RefreshController::stopTimer()
{
    m_timer.stop();
}

void RefreshController::shutDown()
{
    m_shutDown = true;
    m_timer.stop();
    m_running.clear();
    m_waiting.clear();
    m_worker.cancelAndWait();
    if (m_issues)
        m_issues->shutDown();
}

} // namespace pw
