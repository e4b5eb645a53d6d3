#include "status_check_control.h"

#include "desktop.h"
#include "models/links_model.h"
#include "refresh_controller.h"
#include "result_tabs.h"
#include "run_control.h"
#include "session/crawl_session.h"
#include "settings/settings.h"
#include "status_panels.h"
#include "statuscheck/response_code_checker.h"
#include "statuscheck/status_probe.h"
#include "ui_text.h"
#include "url_row.h"
#include "window_parts.h"

#include <QApplication>
#include <QPushButton>
#include <QThread>
#include <QToolButton>

namespace pw
{

StatusCheckControl::StatusCheckControl(WindowParts &parts, RunControl &run, QObject *parent)
    : QObject(parent), m_parts(parts), m_run(run)
{
}

StatusCheckControl::~StatusCheckControl()
{
    shutDown();
}

bool StatusCheckControl::isRunning() const
{
    return m_checker && m_checker->isRunning();
}

void StatusCheckControl::buttonPressed()
{
    if (m_parts.tabs->checkStatusButton()->text() == T("STOP")) {
        m_parts.session->records().state.StopRequested = true;
        return;
    }
    if (m_parts.urlRow->startButton()->text() == T("STOP") || m_run.crawlRunning()) {
        m_parts.desktop->message(m_parts.window, MessageIcon::Warning, T("Warning"),
                                 QStringLiteral("You can check status codes after operation "
                                                "stops!"));
        return;
    }
    if (isRunning())
        return;
    // A project load keeps the periodic refresh going, and a refresh rebuilds the link list:
    // stop it, and let one that is under way finish before the checker writes statuses.
    RefreshController *refresh = m_parts.refresh;
    refresh->setRearming(false);
    refresh->stopTimer();
    if (refresh->isBusy())
        refresh->refresh([this] { startCheck(); });
    else
        startCheck();
}

void StatusCheckControl::startCheck()
{
    if (m_closing || isRunning())
        return;
    CrawlOptions options;
    FillCrawlOptions(*m_parts.settings, &options);
    CrawlRecords &records = m_parts.session->records();
    m_checker.reset();
    m_checker = std::make_unique<TResponseCodeChecker>(records.foundLinks, records.state,
                                                       ChosenStackProbe(options), *this);
    m_checker->start();
}

void StatusCheckControl::runWaiting(const std::function<void()> &fn)
{
    if (QThread::currentThread() == thread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(this, fn, Qt::BlockingQueuedConnection);
}

void StatusCheckControl::CheckBegin()
{
    runWaiting([this] {
        if (m_closing)
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_cursorSet = true;
        m_parts.urlRow->startButton()->setEnabled(false);
        m_parts.tabs->checkStatusButton()->setText(T("STOP"));
        m_parts.status->setActivity(T("Checking Status Codes..."));
    });
}

void StatusCheckControl::CheckRowDone(qsizetype row)
{
    runWaiting([this, row] { m_parts.tabs->linksModel()->rowsChanged(row, row); });
}

void StatusCheckControl::CheckEnd()
{
    runWaiting([this] {
        if (m_cursorSet) {
            QApplication::restoreOverrideCursor();
            m_cursorSet = false;
        }
        m_parts.session->records().state.StopRequested = false;
        if (m_closing)
            return;
        m_parts.status->clear(3);
        m_parts.tabs->checkStatusButton()->setText(T("Check Status Codes"));
        m_parts.urlRow->startButton()->setEnabled(true);
        m_parts.desktop->beep();
        Q_EMIT checkEnded();
    });
}

void StatusCheckControl::CheckFailed(const QString &message)
{
    runWaiting([this, &message] {
        if (!m_closing)
            m_parts.desktop->message(m_parts.window, MessageIcon::Error, T("ERROR"), message);
    });
}

void StatusCheckControl::shutDown()
{
    if (m_closing)
        return;
    m_closing = true;
    if (!m_checker)
        return;
    m_parts.session->records().state.StopRequested = true;
    // The checker waits for its calls to run here; let them run until it ends.
    while (m_checker->isRunning()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    m_checker->wait();
    m_checker.reset();
}

} // namespace pw
