#pragma once

// A main window for the measuring tools: a temporary settings folder, the built template and
// languages, and a desktop that answers no dialog and prints its messages.

#include "app_environment.h"
#include "desktop.h"
#include "main_window.h"
#include "result_tabs.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <memory>

namespace pw::tools
{

class PrintingDesktop : public Desktop
{
  public:
    void message(QWidget *, MessageIcon, const QString &caption, const QString &text) override;
    bool confirm(QWidget *, const QString &, const QString &, const QString &,
                 const QString &) override
    {
        return false;
    }
    // The tools never save: their results are thrown away.
    SaveChoice askSave(QWidget *, const QString &, const QString &) override
    {
        return SaveChoice::Discard;
    }
    QString chooseFile(QWidget *, const FileDialogRequest &) override { return {}; }
    std::optional<QFont> chooseFont(QWidget *, const QFont &) override { return std::nullopt; }
    bool startInstance(const QString &, const QStringList &) override { return false; }
    bool openUrl(const QUrl &) override { return false; }
    void beep() override {}
};

// Filters and sorts a result tab's list as the environment says, through the tab's own filter
// box and header: PAGEWARDEN_LIST_FILTER=TEXT, PAGEWARDEN_LIST_STATUS=2xx|3xx|4xx|5xx|none,
// PAGEWARDEN_LIST_SORT=COLUMN[:desc].
void OrderListFromEnvironment(ResultTabs &tabs, ResultTab tab);

class ToolWindow
{
  public:
    // settings: lines of section "Settings" written before the window reads them.
    ToolWindow(const QString &commandLine, const QByteArray &settings);
    TAppForm &window() { return *m_window; }
    // Runs the event loop until the crawl or load has ended and every view is filled.
    bool waitUntilSettled(int timeoutMs);

  private:
    QTemporaryDir m_folder;
    std::unique_ptr<TAppForm> m_window;
};

} // namespace pw::tools
