/*
 * Runs the status-code check of the found links from the Links tab button, on the session's
 * checker thread. The constructor routes the GuiStatusCheckObserver's signals to this object's
 * slots. m_state goes Idle to Starting in buttonPressed, to Checking in checkBegun, and back to
 * Idle in checkEnd. Before startCheck asks the session to run, buttonPressed disables Start and
 * stops the periodic refresh. shutDown closes the observer, then stops and waits for the checker
 * thread.
 */
#include "status_check_control.h"

#include "desktop.h"
#include "gui_status_check_observer.h"
#include "models/links_model.h"
#include "refresh_controller.h"
#include "result_tabs.h"
#include "run_control.h"
#include "session/crawl_session.h"
#include "settings/settings.h"
#include "status_panels.h"
#include "ui_text.h"
#include "url_row.h"

#include <QApplication>
#include <QPushButton>
#include <QToolButton>

namespace pw
{

// The observer is parented to this object and is deleted with it, after the destructor's shutDown.
StatusCheckControl::StatusCheckControl(Parts parts, RunControl &run, QObject *parent)
    : QObject(parent), m_parts(std::move(parts)), m_run(run),
      m_observer(new GuiStatusCheckObserver(this))
{
    connect(m_observer, &GuiStatusCheckObserver::checkBegun, this, &StatusCheckControl::checkBegun);
    connect(m_observer, &GuiStatusCheckObserver::rowsChecked, this,
            &StatusCheckControl::rowsChecked);
    connect(m_observer, &GuiStatusCheckObserver::checkEnded, this, &StatusCheckControl::checkEnd);
    connect(m_observer, &GuiStatusCheckObserver::checkFailed, this,
            &StatusCheckControl::checkFailed);
}

StatusCheckControl::~StatusCheckControl()
{
    // shutDown is guarded by m_closing, so an earlier explicit call makes this one do nothing.
    shutDown();
}

bool StatusCheckControl::isRunning() const
{
    return m_parts.session->statusCheckRunning();
}

void StatusCheckControl::buttonPressed()
{
    // A press while checking only asks for a stop. The state stays Checking until checkEnd
    // arrives.
    if (m_state == State::Checking) {
        m_parts.session->stopStatusCheck();
        return;
    }
    if (m_run.crawlRunning()) {
        m_parts.desktop->message(m_parts.window, MessageIcon::Warning, T("Warning"),
                                 QStringLiteral("You can check status codes after operation "
                                                "stops!"));
        return;
    }
    // Starting means a refresh is still finishing before the check, so a second press is ignored,
    // as is a check the session still reports running.
    if (m_state != State::Idle || isRunning())
        return;
    m_state = State::Starting;
    // No crawl may start (and empty the lists) under the check from here on.
    m_parts.urlRow->startButton()->setEnabled(false);
    // A project load keeps the periodic refresh going, and a refresh rebuilds the link list:
    // stop it, and let one that is under way finish before the checker writes statuses.
    RefreshController *refresh = m_parts.refresh;
    refresh->setRearming(false);
    refresh->stopTimer();
    // A busy refresh runs startCheck as its completion callback. An idle one lets the check start
    // at once.
    if (refresh->isBusy())
        refresh->refresh([this] { startCheck(); });
    else
        startCheck();
}

void StatusCheckControl::startCheck()
{
    // The callback may arrive after shutDown has begun, or after another check was started.
    if (m_closing || isRunning())
        return;
    CrawlOptions options;
    FillCrawlOptions(*m_parts.settings, &options);
    // If the session refuses to start, no checkBegun follows, so the Idle state and the Start
    // button are restored here.
    if (!m_parts.session->startStatusCheck(options, *m_observer)) {
        m_state = State::Idle;
        m_parts.urlRow->startButton()->setEnabled(true);
    }
}

void StatusCheckControl::checkBegun()
{
    m_state = State::Checking;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_cursorSet = true;
    m_parts.tabs->checkStatusButton()->setText(T("STOP"));
    m_parts.status->setActivity(T("Checking Status Codes..."));
    // The bar counts the targets of this check: those without a status when it began.
    const FoundLinkList &links = m_parts.session->records().foundLinks;
    // For example, 10 links of which 3 already have a response give 7 targets, and the bar runs
    // from 0 to 7.
    m_targets = 0;
    for (qsizetype i = 0; i < links.size(); ++i)
        if (links.at(i).FResponse.isEmpty())
            ++m_targets;
    m_parts.status->showProgress(0, m_targets, QStringLiteral("%v / %m"));
}

void StatusCheckControl::rowsChecked(qsizetype first, qsizetype last)
{
    m_parts.tabs->linksModel()->rowsChanged(first, last);
    // first and last are the rows whose statuses arrived. The bar's count comes from the observer,
    // not from those rows.
    m_parts.status->showProgress(m_observer->checkedCount(), m_targets, QStringLiteral("%v / %m"));
}

void StatusCheckControl::checkEnd()
{
    restoreCursor();
    m_state = State::Idle;
    // Panel 3 held "Checking Status Codes...".
    m_parts.status->clear(3);
    m_parts.status->hideProgress();
    m_parts.tabs->checkStatusButton()->setText(T("Check Status Codes"));
    m_parts.urlRow->startButton()->setEnabled(true);
    m_parts.desktop->beep();
    Q_EMIT checkEnded();
}

void StatusCheckControl::checkFailed(const QString &message)
{
    m_parts.desktop->message(m_parts.window, MessageIcon::Error, T("ERROR"), message);
}

void StatusCheckControl::restoreCursor()
{
    // The flag pairs each restore with one setOverrideCursor, so a second call leaves the
    // application's cursor stack alone.
    if (m_cursorSet) {
        QApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
}

void StatusCheckControl::shutDown()
{
    if (m_closing)
        return;
    // Setting this first makes a pending startCheck callback return without starting.
    m_closing = true;
    // The checker no longer waits for this window, so its thread ends without an event loop.
    m_observer->close();
    m_parts.session->stopStatusCheck();
    m_parts.session->waitForStatusCheck();
    restoreCursor();
}

} // namespace pw
