/*
 * Assembles the main window and routes its commands. The constructor makes the settings folder and
 * settings, loads the language, fills m_parts with the shared pieces, builds the widgets and
 * controllers, applies and binds the settings, then connects menu and button commands. The
 * controllers are handed m_parts, the session and each other, so they are created in dependency
 * order. New or chosen projects open in further instances of the program rather than in this
 * window. Closing and destruction run the same shutdown sequence, with m_closed making sure it
 * happens once; window placement is written to the settings only after the first show.
 */
#include "main_window.h"

#include "address_opener.h"
#include "analyze_window.h"
#include "audit_pane.h"
#include "check_multiple_window.h"
#include "compare_window.h"
#include "desktop.h"
#include "detail_control.h"
#include "export/export_file.h"
#include "export_control.h"
#include "find_control.h"
#include "history/recent_projects.h"
#include "history/url_history.h"
#include "list_menus.h"
#include "models/categories_model.h"
#include "models/internal_urls_model.h"
#include "option_rows.h"
#include "refresh_controller.h"
#include "report_settings_window.h"
#include "result_tabs.h"
#include "run_control.h"
#include "settings/settings.h"
#include "settings_binding.h"
#include "status_check_control.h"
#include "status_panels.h"
#include "store/store_files.h"
#include "translation/translation.h"
#include "ui_text.h"
#include "url_row.h"
#include "version.h"
#include "window_caption.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace pw
{

namespace
{

// The maker's help pages, opened by "Online Help".
const char kOnlineHelpUrl[] = "http://www.brenlow.com/pagewarden/help/";

} // namespace

TAppForm::TAppForm(AppEnvironment environment, std::unique_ptr<Desktop> desktop, QWidget *parent)
    : QMainWindow(parent), m_env(std::move(environment)), m_desktop(std::move(desktop))
{
    setWindowTitle(BaseCaption());
    // mkpath creates the folder and any missing parents, and does nothing when it already exists,
    // so the settings file below has somewhere to be written.
    QDir().mkpath(m_env.settingsFolder);
    m_settings =
        std::make_unique<Settings>(QDir(m_env.settingsFolder).filePath(Settings::fileName()));
    // The language is loaded before buildWidgets, so every caption T gives while the widgets are
    // built is already translated.
    InitLanguage(m_settings->languageFile(), m_env.languageFolder, m_env.uiLanguageId);

    // These parts must be set before buildWidgets, which hands m_parts to the run control and the
    // other controllers.
    m_parts.window = this;
    m_parts.environment = &m_env;
    m_parts.desktop = m_desktop.get();
    m_parts.settings = m_settings.get();
    m_parts.session = &m_session;
    buildWidgets();

    // Stored settings are applied only once the widgets exist; commands are connected last, after
    // the settings are bound.
    ApplySettings(m_parts);
    m_parts.urlRow->setHistory(HistoryEkle(m_env.settingsFolder, QString()));
    m_run->setLinkTypeWords(T("Internal"), T("External"));
    BindSettings(m_parts);
    connectCommands();
    setAcceptDrops(true);
}

TAppForm::~TAppForm()
{
    // A normal close has already shut everything down in closeEvent and set m_closed. Otherwise
    // the same steps run here in the same order: crawl and status checks stop, the store's query
    // is interrupted, then details, refresh and exports stop, and the session closes last.
    if (!m_closed) {
        m_run->shutDown();
        m_statusCheck->shutDown();
        m_session.store().interrupt(); // a long refresh query must not hold the close up
        m_details->shutDown();
        m_refresh->shutDown();
        m_exports->shutDown();
        m_session.close();
    }
    // The views and models read the record lists: they go before the lists do.
    delete takeCentralWidget();
}

void TAppForm::buildWidgets()
{
    // The menu pointers go into m_parts before any controller exists, because the refresh
    // controller is given the Display Unfinished Results item.
    m_parts.menu = BuildMainMenu(menuBar());

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_parts.urlRow = new UrlRow(central);
    m_parts.scopeRow = new ScopeRow(central);
    m_splitter = new QSplitter(Qt::Vertical, central);
    // Neither pane can be dragged down to zero height.
    m_splitter->setChildrenCollapsible(false);
    m_parts.optionRows = new OptionRows(m_splitter);
    CrawlRecords &records = m_session.records();
    // The tabs get the session's record lists by reference, which is why the destructor deletes
    // the central widget before those lists go.
    m_parts.tabs = new ResultTabs(records.internalUrls, records.foundLinks, records.categories,
                                  *m_desktop, m_splitter);
    m_splitter->addWidget(m_parts.optionRows);
    m_splitter->addWidget(m_parts.tabs);
    // The option rows get stretch 0 and the tabs get stretch 1, so when the window grows, only the
    // tabs take the extra height.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    layout->addWidget(m_parts.urlRow);
    layout->addWidget(m_parts.scopeRow);
    layout->addWidget(m_splitter, 1);
    setCentralWidget(central);

    m_statusPanels = std::make_unique<StatusPanels>(statusBar());
    m_parts.status = m_statusPanels.get();

    // The refresh controller is created and stored in m_parts before RunControl, which takes
    // m_parts. RunControl comes before the status check and the list menus, which take *m_run.
    m_refresh = new RefreshController(m_session, m_parts.tabs,
                                      m_parts.menu.displayUnfinishedResults, *m_desktop, this);
    m_parts.refresh = m_refresh;
    m_run = new RunControl(m_parts, this);
    // The run control calls this before replacing results, so unsaved results get the save
    // question first.
    m_run->setMayReplaceResults([this] { return maySetResultsAside(); });
    m_statusCheck =
        new StatusCheckControl({this, m_desktop.get(), m_settings.get(), &m_session, m_refresh,
                                m_parts.tabs, m_parts.urlRow, m_parts.status},
                               *m_run, this);
    m_exports = new ExportControl({this, m_desktop.get(), &m_session, m_parts.tabs, m_parts.urlRow},
                                  ListSeparatorFor(QLocale()), this);
    m_find = new FindControl(this, *m_desktop, *m_parts.tabs, this);
    m_listMenus = new ListMenus(
        {this, m_desktop.get(), &m_env, &m_session, m_parts.tabs, m_parts.urlRow}, *m_run, this);
    m_details = new DetailControl({this, m_desktop.get(), &m_session, m_parts.tabs}, this);
    // Show Links... is created by ListMenus but handled by DetailControl, so it is connected here,
    // where both exist.
    connect(m_listMenus->showLinksItem(), &QAction::triggered, m_details,
            [this] { m_details->showLinks(); });
}

void TAppForm::connectCommands()
{
    const MainMenu &menu = m_parts.menu;
    UrlRow *urlRow = m_parts.urlRow;
    ResultTabs *tabs = m_parts.tabs;

    connect(urlRow, &UrlRow::startClicked, m_run, &RunControl::startButtonClicked);
    connect(urlRow->analyzeItem(), &QAction::triggered, this,
            [this] { analyzeUrl(m_listMenus->startMenuTarget()); });
    connect(m_listMenus, &ListMenus::analyzeRequested, this, &TAppForm::analyzeUrl);

    connect(tabs, &ResultTabs::exportRequested, m_exports, &ExportControl::run);
    connect(tabs, &ResultTabs::findRequested, m_find, &FindControl::openDialog);
    // F3 is a window-wide shortcut to the find control's next match.
    auto *findNext = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(findNext, &QShortcut::activated, m_find, &FindControl::findNext);
    connect(tabs->checkStatusButton(), &QPushButton::clicked, m_statusCheck,
            &StatusCheckControl::buttonPressed);
    connect(tabs->exportReportButton(), &QPushButton::clicked, this,
            [this] { OpenReportSettings(*m_desktop, *m_settings, *m_exports, this); });
    // The menu item clicks the tab's button instead of opening the dialog itself. The button's
    // enabled state therefore decides, and a disabled button gives a beep.
    connect(menu.exportReport, &QAction::triggered, this, [this] {
        QPushButton *button = m_parts.tabs->exportReportButton();
        if (button->isEnabled())
            button->click();
        else
            m_desktop->beep();
    });
    connect(tabs->auditMessagesButton(), &QPushButton::clicked, this, [this] {
        OpenAddress(QUrl(QStringLiteral("http://www.brenlow.com/pagewarden/audit-messages/")),
                    *m_desktop, this);
    });

    // at() needs exportHeadings to hold four items in H1 to H4 order, as BuildMainMenu adds them.
    const std::pair<QAction *, ExportKind> exportItems[] = {
        {menu.exportSitemap, ExportKind::Sitemap},
        {menu.exportInternalUrls, ExportKind::InternalUrls},
        {menu.exportLinks, ExportKind::Links},
        {menu.exportTitles, ExportKind::Titles},
        {menu.exportDescriptions, ExportKind::Descriptions},
        {menu.exportAnchors, ExportKind::Anchors},
        {menu.exportHeadings.at(0), ExportKind::H1},
        {menu.exportHeadings.at(1), ExportKind::H2},
        {menu.exportHeadings.at(2), ExportKind::H3},
        {menu.exportHeadings.at(3), ExportKind::H4},
    };
    for (const auto &[item, kind] : exportItems)
        connect(item, &QAction::triggered, this, [this, kind] { pressExportButton(int(kind)); });

    // New Project starts a further instance with no arguments; this window keeps its results.
    connect(menu.newProject, &QAction::triggered, this,
            [this] { m_desktop->startInstance(m_env.programPath, {}); });
    connect(menu.loadProject, &QAction::triggered, this, &TAppForm::chooseProjectToLoad);
    // The submenu is rebuilt each time File opens, so projects saved since it was last opened show
    // up. The direct call fills it once now, so its enabled state is right before the first
    // opening.
    connect(menu.fileMenu, &QMenu::aboutToShow, this, &TAppForm::fillRecentProjects);
    fillRecentProjects();
    connect(menu.saveProjectAs, &QAction::triggered, this, &TAppForm::saveProjectAs);
    connect(menu.compareWithProject, &QAction::triggered, this,
            [this] { CompareWithProject(m_session.store(), *m_desktop, this); });
    connect(menu.checkMultipleWebsites, &QAction::triggered, this,
            [this] { OpenCheckMultiple(*m_desktop, m_env.programPath, this); });
    connect(menu.exit, &QAction::triggered, this, &QWidget::close);
    connect(menu.resetToDefaults, &QAction::triggered, this, &TAppForm::resetToDefaults);
    connect(menu.onlineHelp, &QAction::triggered, this,
            [this] { OpenAddress(QUrl(QString::fromLatin1(kOnlineHelpUrl)), *m_desktop, this); });
    connect(menu.about, &QAction::triggered, this, [this] {
        m_desktop->message(this, MessageIcon::Information, T("About"),
                           BaseCaption() + QLatin1Char(' ') + productVersion() +
                               QStringLiteral("\n\n") + LibraryVersions());
    });
}

void TAppForm::pressExportButton(int kind)
{
    // Each entry presses its button when the button is enabled, and beeps otherwise.
    QAbstractButton *button = m_parts.tabs->exportButton(ExportKind(kind));
    // A null button, meaning no button for that kind, beeps just as a disabled one does.
    if (button && button->isEnabled())
        button->click();
    else
        m_desktop->beep();
}

TAnalyzeForm *TAppForm::analyzeUrl(const QString &url)
{
    // Surrounding whitespace is dropped first, so a text of only spaces counts as empty and opens
    // nothing.
    const QString target = url.trimmed();
    if (target.isEmpty())
        return nullptr;
    // The options are read now: a window keeps them whatever the main window does next.
    auto *window = new TAnalyzeForm(AnalyzeOptionsFrom(*m_settings), *m_desktop,
                                    ListSeparatorFor(QLocale()), this);
    // The window is shown before the analysis starts, and it is parented to this one.
    window->show();
    window->analyzeUrl(target);
    return window;
}

QString TAppForm::workingFile() const
{
    return m_run->workingFile();
}

void TAppForm::showAsStored()
{
    const Settings &s = *m_settings;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The stored sizes are passed to the helpers together with the primary screen's size.
    const int width = WindowWidthFromSetting(s.storedWidth(), screen.width(), screen.height());
    const int height = WindowHeightFromSetting(s.storedHeight(), screen.width(), screen.height());
    resize(width, height);
    // Without a stored position, the window is centred. For a 1920x1080 screen, QRect::center is
    // (959, 539), so a 1000x700 window gets its top-left at (459, 189).
    if (const auto position = s.windowPosition())
        move(*position);
    else
        move(screen.center() - QPoint(width / 2, height / 2));
    if (s.windowMaximized())
        showMaximized();
    else
        show();
}

void TAppForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only the first show sizes the splitter and turns on placement saving; later shows return
    // here.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The option rows get room for a few ignore masks; the result tabs take the rest.
    const int options =
        m_parts.optionRows->minimumSizeHint().height() + 3 * fontMetrics().lineSpacing();
    m_splitter->setSizes({options, std::max(height(), 2 * options)});
    // From here on, moves, resizes and state changes are written to the settings through
    // savePlacement.
    m_placementSaved = true;
    // After the window is up: the command line, then the URL box selected.
    QTimer::singleShot(0, this, &TAppForm::firstShown);
}

void TAppForm::firstShown()
{
    // A working file name is drawn before any crawl or load, since loadProject reads it from the
    // run control.
    m_run->setWorkingFile(DrawWorkingFileName(m_env.settingsFolder));
    // A URL on the command line is put in the URL box and crawled as if Start were clicked. A
    // project path is loaded, and nothing happens otherwise.
    switch (CommandLineActionOf(m_env.commandLine)) {
    case CommandLineAction::Crawl:
        m_parts.urlRow->setUrlText(m_env.commandLine);
        m_run->startButtonClicked();
        break;
    case CommandLineAction::LoadProject:
        loadProject(m_env.commandLine);
        break;
    case CommandLineAction::None:
        break;
    }
    // Queued after the command-line work, this puts the cursor at 0, selects the whole URL text
    // and focuses the box, so typing replaces it.
    QTimer::singleShot(1, this, [this] {
        QLineEdit *box = m_parts.urlRow->urlBox()->lineEdit();
        box->setCursorPosition(0);
        box->selectAll();
        box->setFocus();
    });
}

void TAppForm::loadProject(const QString &path)
{
    const QString workingFile = m_run->workingFile();
    QString error;
    QString readError;
    // A failure shows error and stops. readError is a lesser problem that is reported only after
    // the project has loaded.
    if (!m_session.loadProject(path, workingFile, &error, &readError)) {
        m_desktop->message(this, MessageIcon::Error, productName(), error);
        return;
    }
    AddRecentProject(m_env.settingsFolder, path);
    updateCaption();
    if (!readError.isEmpty())
        m_desktop->message(this, MessageIcon::Information, productName(),
                           StatementErrorMessage(readError));
    const InternalUrlList &pages = m_session.records().internalUrls;
    // The URL box gets the first listed page's FPage; an empty list leaves the box as it is.
    if (pages.size() > 0)
        m_parts.urlRow->setUrlText(pages.at(0).FPage);
    // Both models' row counts are synced to the loaded lists before the refresh. The run control
    // hears projectShown only once the refresh completes.
    m_parts.tabs->internalUrlsModel()->syncRowCount();
    m_parts.tabs->categoriesModel()->syncRowCount();
    m_refresh->setRearming(true);
    m_refresh->refresh([this] { m_run->projectShown(); });
}

void TAppForm::chooseProjectToLoad()
{
    FileDialogRequest request;
    request.save = false;
    request.filters = QStringLiteral("Project File (*.db)");
    request.defaultExtension = QStringLiteral("db");
    const QString path = m_desktop->chooseFile(this, request);
    if (!path.isEmpty())
        m_desktop->startInstance(m_env.programPath, {path});
}

bool TAppForm::saveProjectAs()
{
    // Without an open store there is nothing to save. The warning text differs when the database
    // is kept in memory.
    if (!m_session.store().isOpen()) {
        const bool memory = m_settings->databaseLocation() == DatabaseLocation::Memory;
        m_desktop->message(this, MessageIcon::Warning, T("Warning"), NoDatabaseFileMessage(memory));
        return false;
    }
    FileDialogRequest request;
    request.filters = QStringLiteral("Project File (*.db)");
    request.defaultExtension = QStringLiteral("db");
    const QString target =
        WithDefaultExtension(m_desktop->chooseFile(this, request), request.defaultExtension);
    // An empty target ends the save with false and no message.
    if (target.isEmpty())
        return false;
    QString error;
    if (!m_session.saveProjectAs(target, &error)) {
        m_desktop->message(this, MessageIcon::Error, T("Error"), error);
        return false;
    }
    AddRecentProject(m_env.settingsFolder, target);
    updateCaption();
    return true;
}

bool TAppForm::maySetResultsAside()
{
    if (!m_session.unsavedResults())
        return true;
    switch (m_desktop->askSave(this, productName(), T("Save the project first?"))) {
    case SaveChoice::Save:
        // Save returns whatever the save returns, so a cancelled file dialog or a failed save
        // keeps the results, just as Cancel does.
        return saveProjectAs();
    case SaveChoice::Discard:
        return true;
    case SaveChoice::Cancel:
        break;
    }
    return false;
}

void TAppForm::fillRecentProjects()
{
    QMenu *recent = m_parts.menu.recentProjects;
    // clear() removes the old actions, and their connections go with them, before the list is read
    // again.
    recent->clear();
    const QStringList files = RecentProjects(m_env.settingsFolder);
    for (const QString &file : files)
        connect(recent->addAction(file), &QAction::triggered, this,
                [this, file] { m_desktop->startInstance(m_env.programPath, {file}); });
    // With no recent projects, the submenu is disabled.
    recent->setEnabled(!files.isEmpty());
}

void TAppForm::updateCaption()
{
    setWindowTitle(ProjectCaption(m_session.projectFile(), m_session.unsavedResults()));
}

void TAppForm::resetToDefaults()
{
    if (!m_desktop->confirm(
            this, T("Confirmation"),
            T("Reset every setting and the URL history to their defaults and restart?"), T("Yes"),
            T("No")))
        return;
    // Placement saving is turned off first, so no move or resize during the steps below writes
    // placement back into the settings being removed.
    m_placementSaved = false;
    const QDir folder(m_env.settingsFolder);
    QFile::remove(historyFilePath(m_env.settingsFolder));
    QFile::remove(folder.filePath(Settings::fileName()));
    QCoreApplication::processEvents();
    // The new instance starts before this one closes. close() still asks the save question when
    // results are unsaved.
    m_desktop->startInstance(m_env.programPath, {});
    close();
}

void TAppForm::closeEvent(QCloseEvent *event)
{
    // After a close has already run, the question is skipped. If it is cancelled, the close is
    // ignored and nothing is shut down.
    if (!m_closed && !maySetResultsAside()) {
        event->ignore();
        return;
    }
    // Placement stays as it was when the user last moved the window, not as closing leaves it.
    m_placementSaved = false;
    // The order matches the destructor's, and each step runs once, because m_closed tells the
    // destructor it is done.
    m_run->shutDown();
    m_statusCheck->shutDown();
    m_session.store().interrupt(); // a long refresh query must not hold the close up
    m_details->shutDown();
    m_refresh->shutDown();
    m_exports->shutDown();
    m_session.close();
    m_closed = true;
    QMainWindow::closeEvent(event);
}

void TAppForm::savePlacement(bool resized)
{
    if (!m_placementSaved)
        return;
    // A maximized window records only the maximized flag, and only on a resize or state change, so
    // its normal geometry stays as last stored. A minimized window records nothing.
    if (isMaximized()) {
        if (resized)
            m_settings->setWindowMaximized();
        return;
    }
    if (isMinimized())
        return;
    // The position comes from the frame, title bar included, while width and height are the
    // window's size without the frame.
    const QRect frame = frameGeometry();
    if (resized)
        m_settings->setWindowNormal(frame.x(), frame.y(), width(), height());
    else
        m_settings->setWindowPosition(frame.x(), frame.y());
}

void TAppForm::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    if (!isMaximized())
        savePlacement(false);
}

void TAppForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    savePlacement(true);
}

void TAppForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Maximizing, restoring and minimizing all pass resized as true, so savePlacement writes
    // either the maximized flag or the full normal geometry.
    if (event->type() == QEvent::WindowStateChange)
        savePlacement(true);
}

void TAppForm::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags carrying URLs are accepted, so dropEvent never sees other data.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TAppForm::dropEvent(QDropEvent *event)
{
    // Each dropped file's path goes into the URL box in turn, so the last one stays.
    for (const QUrl &url : event->mimeData()->urls()) {
        // Links that are not local files are skipped. Paths use the platform's native separators.
        if (url.isLocalFile())
            m_parts.urlRow->setUrlText(QDir::toNativeSeparators(url.toLocalFile()));
    }
    event->acceptProposedAction();
}

} // namespace pw
