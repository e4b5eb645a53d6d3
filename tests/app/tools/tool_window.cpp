/*
 * Builds a main window for the measuring tools on a settings.ini written into its own temporary
 * folder, with a desktop that prints messages and declines every dialog. waitUntilSettled pumps
 * the event loop until the crawl, refresh, audit fill, details and issues view have all stayed
 * idle for a run of polls, and OrderListFromEnvironment drives a tab's filter box and header the
 * way a user would.
 */
#include "tool_window.h"

#include "audit_pane.h"
#include "detail_control.h"
#include "issues_view.h"
#include "list_filter_box.h"
#include "refresh_controller.h"
#include "report_list.h"
#include "result_tabs.h"
#include "run_control.h"
#include "ui_text.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QThread>
#include <cstdio>

namespace pw::tools
{

void PrintingDesktop::message(QWidget *, MessageIcon, const QString &caption, const QString &text)
{
    std::fprintf(stderr, "[%s] %s\n", qPrintable(caption), qPrintable(text));
}

ToolWindow::ToolWindow(const QString &commandLine, const QByteArray &settings)
{
    // m_folder exists before the body runs; the file is written before TAppForm is built so the
    // window finds it, and if it cannot be opened the window starts without it.
    QFile file(QDir(m_folder.path()).filePath(QStringLiteral("settings.ini")));
    if (file.open(QIODevice::WriteOnly))
        file.write("[Settings]\r\n" + settings);
    file.close();
    AppEnvironment env = AppEnvironment::forRunningProgram({});
    env.settingsFolder = m_folder.path();
    env.commandLine = commandLine;
    m_window = std::make_unique<TAppForm>(env, std::make_unique<PrintingDesktop>());
}

bool ToolWindow::waitUntilSettled(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    int calm = 0;
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const bool busy = m_window->runControl()->crawlRunning() ||
                          m_window->refreshController()->isBusy() ||
                          m_window->tabs()->auditPane()->isFilling() ||
                          m_window->details()->busy() || m_window->tabs()->issuesView()->busy();
        // Any busy poll resets the count; 21 idle polls in a row return true, each followed by a 5
        // ms sleep, so at least about 105 ms of quiet.
        calm = busy ? 0 : calm + 1;
        if (calm > 20)
            return true;
        QThread::msleep(5);
    }
    return false;
}

void OrderListFromEnvironment(ResultTabs &tabs, ResultTab tab)
{
    ListFilterBox *filter = tabs.filterBox(tab);
    if (!filter)
        return;
    filter->textBox()->setText(qEnvironmentVariable("PAGEWARDEN_LIST_FILTER"));
    Q_EMIT filter->textBox()->returnPressed();
    const QString status = qEnvironmentVariable("PAGEWARDEN_LIST_STATUS");
    if (filter->statusBox() && !status.isEmpty()) {
        // "none" looks up the translated No Answer item; a text not found gives -1, and max() then
        // selects the first item.
        const int item = filter->statusBox()->findText(status == "none" ? T("No Answer") : status);
        filter->statusBox()->setCurrentIndex(std::max(0, item));
    }
    // An unset variable splits into one empty part, caught below; "3:desc" clicks section 3 a
    // second time for descending.
    const QStringList sort = qEnvironmentVariable("PAGEWARDEN_LIST_SORT").split(':');
    if (sort.first().isEmpty())
        return;
    QHeaderView *header = tabs.list(tab)->horizontalHeader();
    Q_EMIT header->sectionClicked(sort.first().toInt());
    if (sort.value(1) == "desc")
        Q_EMIT header->sectionClicked(sort.first().toInt());
}

} // namespace pw::tools
