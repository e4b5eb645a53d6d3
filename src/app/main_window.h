#pragma once

#include "app_environment.h"
#include "session/crawl_session.h"
#include "window_parts.h"

#include <QMainWindow>
#include <memory>

class QSplitter;

namespace pw
{

class Desktop;
class ExportControl;
class FindControl;
class DetailControl;
class ListMenus;
class OptionRows;
class RefreshController;
class ResultTabs;
class RunControl;
class ScopeRow;
class Settings;
class StatusCheckControl;
class StatusPanels;
class TAnalyzeForm;
class TTranslateForm;
class UrlRow;

// The main window: run control, settings, the result tabs and the status bar. It owns the
// settings, the project database and the crawl's record lists for its whole life. A new or
// loaded project opens in a further instance of the program.
class TAppForm : public QMainWindow
{
    Q_OBJECT

  public:
    // Creates the window in the program's order: caption, settings, language, controls with
    // their stored values, history, empty lists, translated captions.
    TAppForm(AppEnvironment environment, std::unique_ptr<Desktop> desktop,
             QWidget *parent = nullptr);
    ~TAppForm() override;

    // Placement as stored: maximized unless "Normal", else the stored or fallback geometry.
    void showAsStored();

    const AppEnvironment &environment() const { return m_env; }
    Desktop &desktop() const { return *m_desktop; }
    Settings &settings() const { return *m_settings; }
    CrawlSession &session() { return m_session; }
    ProjectStore &store() { return m_session.store(); }
    CrawlRecords &records() { return m_session.records(); }
    UrlRow *urlRow() const { return m_parts.urlRow; }
    ScopeRow *scopeRow() const { return m_parts.scopeRow; }
    OptionRows *optionRows() const { return m_parts.optionRows; }
    ResultTabs *tabs() const { return m_parts.tabs; }
    StatusPanels *statusPanels() const { return m_statusPanels.get(); }
    const MainMenu &menu() const { return m_parts.menu; }
    RunControl *runControl() const { return m_run; }
    RefreshController *refreshController() const { return m_refresh; }
    StatusCheckControl *statusCheck() const { return m_statusCheck; }
    ExportControl *exports() const { return m_exports; }
    FindControl *find() const { return m_find; }
    ListMenus *listMenus() const { return m_listMenus; }
    DetailControl *details() const { return m_details; }
    QString workingFile() const;

    // "Load Project..." of the command line: the project's pages listed, one refresh.
    void loadProject(const QString &path);
    // AnalyzeURL: a new analyzer window for the URL, or none (nullptr) for an empty text.
    TAnalyzeForm *analyzeUrl(const QString &url);

    // The Recent Projects submenu from the shared list, each item a further instance; filled
    // again each time the File menu opens.
    void fillRecentProjects();

    // Help > Language...: the language window, modal to this one; a language confirmed there
    // restarts the program in it. Returns the window, which deletes itself when closed.
    TTranslateForm *chooseLanguage();
    // Writes the "LanguageFile" setting and saves the settings file at once.
    void SetLanguageFile(const QString &fileName);

  protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

  private:
    void buildWidgets();
    void connectCommands();
    void firstShown();
    void savePlacement(bool resized);
    // True when the project was saved (false: cancelled or failed, with a message).
    bool saveProjectAs();
    // Before results that no file holds are lost: "Save the project first?"; true when the
    // caller may go on (saved or discarded), false to keep them (cancelled, or the save failed).
    bool maySetResultsAside();
    void updateCaption();

    void resetToDefaults();
    // After the language window: the setting written, then a new instance that reads it, then
    // this one closes (results no file holds are offered for saving first).
    void restartInLanguage(const QString &languageFile);
    void sendFeedback();
    void chooseProjectToLoad();
    void pressExportButton(int kind);

    AppEnvironment m_env;
    std::unique_ptr<Desktop> m_desktop;
    std::unique_ptr<Settings> m_settings;
    CrawlSession m_session;
    WindowParts m_parts;
    std::unique_ptr<StatusPanels> m_statusPanels;
    QSplitter *m_splitter = nullptr;
    RefreshController *m_refresh = nullptr;
    RunControl *m_run = nullptr;
    StatusCheckControl *m_statusCheck = nullptr;
    ExportControl *m_exports = nullptr;
    FindControl *m_find = nullptr;
    ListMenus *m_listMenus = nullptr;
    DetailControl *m_details = nullptr;
    bool m_placementSaved = false; // moves and resizes are written from here on
    bool m_shownOnce = false;
    bool m_closed = false;
    bool m_restarting = false; // closing for a restart: the save question was asked already
};

} // namespace pw
