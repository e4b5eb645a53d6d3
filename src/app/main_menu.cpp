/*
 * Builds the main window's menu bar and the disabled web tool items of the Start button's menu.
 * BuildMainMenu runs one builder per top-level menu, and each builder adds items to the bar and
 * also stores their pointers in the MainMenu it is passed, so the caller connects commands through
 * that struct afterwards. The bar or a parent menu owns every menu and action; MainMenu only
 * points at them. Items for commands not offered yet are added disabled through one shared helper.
 */
#include "main_menu.h"

#include "ui_text.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace pw
{

namespace
{

// Each check item is created already checked with a translated caption, so a setting shows as on
// until something sets its state otherwise.
QAction *checkItem(QMenu *menu, const char *english)
{
    QAction *action = menu->addAction(T(english));
    action->setCheckable(true);
    action->setChecked(true);
    return action;
}

// A pair of radio items in their own group, the first one chosen.
std::pair<QAction *, QAction *> radioPair(QMenu *menu, const QString &first, const QString &second)
{
    // The group is parented to the menu, so it lives as long as the menu. Being exclusive,
    // checking one item unchecks the other, and since the first starts checked, one of the pair is
    // always checked.
    auto *group = new QActionGroup(menu);
    group->setExclusive(true);
    QAction *a = menu->addAction(first);
    QAction *b = menu->addAction(second);
    for (QAction *action : {a, b}) {
        action->setCheckable(true);
        group->addAction(action);
    }
    a->setChecked(true);
    return {a, b};
}

// The item is shown for its caption but disabled, so it never triggers. Callers may keep the
// returned pointer or drop it.
QAction *laterItem(QMenu *menu, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setEnabled(false);
    return action;
}

void buildFileMenu(QMenuBar *bar, MainMenu &m)
{
    QMenu *file = bar->addMenu(T("File"));
    // The File menu itself is kept, not only its items, because the Recent Projects submenu is
    // refilled each time this menu is about to show.
    m.fileMenu = file;
    m.newProject = file->addAction(T("New Project"));
    m.loadProject = file->addAction(T("Load Project..."));
    m.recentProjects = file->addMenu(T("Recent Projects"));
    m.saveProjectAs = file->addAction(T("Save Project As..."));
    m.compareWithProject = file->addAction(T("Compare With Project..."));
    file->addSeparator();
    QMenu *exports = file->addMenu(T("Export To File"));
    m.exportSitemap = exports->addAction(T("Export Sitemap..."));
    m.exportInternalUrls = exports->addAction(T("Export Internal URLs..."));
    m.exportLinks = exports->addAction(T("Export Links..."));
    m.exportTitles = exports->addAction(T("Export Titles..."));
    m.exportDescriptions = exports->addAction(T("Export Descriptions..."));
    m.exportAnchors = exports->addAction(T("Export Anchor List..."));
    // The heading exports are appended in order H1, H2, H3, H4; callers index this list 0 to 3, so
    // both the count and the order must hold.
    for (const char *caption :
         {"Export H1 Tags...", "Export H2 Tags...", "Export H3 Tags...", "Export H4 Tags..."})
        m.exportHeadings.append(exports->addAction(T(caption)));
    exports->addSeparator();
    m.exportReport = exports->addAction(T("Export Report to PDF..."));
    file->addSeparator();
    m.checkMultipleWebsites = file->addAction(T("Check Multiple Websites..."));
    file->addSeparator();
    m.exit = file->addAction(T("Exit"));
}

void buildToolsMenu(QMenuBar *bar, MainMenu &m)
{
    QMenu *tools = bar->addMenu(T("Tools"));
    // These captions are passed through fromLatin1 rather than T, so they stay untranslated; every
    // item is disabled.
    for (const char *caption :
         {"Ahrefs Backlink Checker", "Google Ads Keyword Planner", "Google Analytics",
          "Google Search Console", "Google Trends", "Ubersuggest"})
        m.webTools.append(laterItem(tools, QString::fromLatin1(caption)));
}

void buildSettingsMenu(QMenuBar *bar, MainMenu &m)
{
    QMenu *settings = bar->addMenu(T("Settings"));
    QMenu *location = settings->addMenu(T("Database Location"));
    // std::tie unpacks the returned pair into the two fields. File, and below OpenSSL v1, come
    // first and so start checked.
    std::tie(m.databaseFile, m.databaseMemory) = radioPair(location, T("File"), T("Memory"));
    QMenu *openSsl = settings->addMenu(QStringLiteral("OpenSSL"));
    std::tie(m.openSslV1, m.openSslV3) =
        radioPair(openSsl, QStringLiteral("OpenSSL v1"), QStringLiteral("OpenSSL v3"));
    settings->addSeparator();
    m.displayUnfinishedResults = checkItem(settings, "Display Unfinished Results");
    m.displayWordCount = checkItem(settings, "Display Word Count");
    m.followRedirects = checkItem(settings, "Follow Redirects");
    m.removeAnchorLinks = checkItem(settings, "Remove Anchor Links");
    m.removeQueryStringLinks = checkItem(settings, "Remove Query String Links");
    m.stripHtmlMarkup = checkItem(settings, "Strip HTML Markup");
    m.verifyCertificates = checkItem(settings, "Verify TLS Certificates");
    settings->addSeparator();
    m.resetToDefaults = settings->addAction(T("Reset to Defaults"));
}

void buildHelpMenu(QMenuBar *bar, MainMenu &m)
{
    QMenu *help = bar->addMenu(T("Help"));
    // The dots are appended after translation, so each translated caption is looked up without
    // them.
    const QString dots = QStringLiteral("...");
    m.onlineHelp = help->addAction(T("Online Help"));
    m.onlineHelp->setShortcut(QKeySequence(Qt::Key_F1));
    m.language = laterItem(help, T("Language") + dots);
    help->addSeparator();
    m.sendFeedback = laterItem(help, T("Send Feedback") + dots);
    m.about = help->addAction(T("About") + dots);
}

} // namespace

MainMenu BuildMainMenu(QMenuBar *bar)
{
    MainMenu m;
    // The call order is the order of the menus on the bar: File, Tools, Settings, Help.
    buildFileMenu(bar, m);
    buildToolsMenu(bar, m);
    buildSettingsMenu(bar, m);
    buildHelpMenu(bar, m);
    return m;
}

void AddWebToolItems(QMenu *menu)
{
    // No pointer to any of these items is kept, so none of them can be enabled or connected later
    // through this function.
    laterItem(menu, QStringLiteral("Ahrefs Backlink Checker"));
    menu->addSeparator();
    QMenu *index = menu->addMenu(QStringLiteral("Check Index"));
    index->setEnabled(false);
    for (const char *caption :
         {"Google Web Cache", "Google PageSpeed Insights", "Google Structured Data Testing Tool",
          "Google Mobile Friendly Test", "Google Rich Results Test", "Wayback Machine",
          "Domain IP List", "Check HTML with W3C Validator", "AMP Validator", "Robots.txt"})
        laterItem(menu, QString::fromLatin1(caption));
}

} // namespace pw
