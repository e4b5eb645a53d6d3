#pragma once

#include <QList>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;

namespace pw
{

// The main menu's commands. Captions are translated when the menu is built.
struct MainMenu {
    // File
    QAction *newProject = nullptr;
    QAction *loadProject = nullptr;
    QMenu *fileMenu = nullptr;
    QMenu *recentProjects = nullptr; // filled each time the File menu opens
    QAction *saveProjectAs = nullptr;
    QAction *compareWithProject = nullptr;
    QAction *exportSitemap = nullptr;
    QAction *exportInternalUrls = nullptr;
    QAction *exportLinks = nullptr;
    QAction *exportTitles = nullptr;
    QAction *exportDescriptions = nullptr;
    QAction *exportAnchors = nullptr;
    QList<QAction *> exportHeadings; // H1 to H4
    QAction *exportReport = nullptr;
    QAction *checkMultipleWebsites = nullptr;
    QAction *exit = nullptr;
    // Tools: the fixed web tool pages
    QList<QAction *> webTools;
    // Settings
    QAction *databaseFile = nullptr;
    QAction *databaseMemory = nullptr;
    QAction *openSslV1 = nullptr;
    QAction *openSslV3 = nullptr;
    QAction *displayUnfinishedResults = nullptr;
    QAction *displayWordCount = nullptr;
    QAction *followRedirects = nullptr;
    QAction *removeAnchorLinks = nullptr;
    QAction *removeQueryStringLinks = nullptr;
    QAction *stripHtmlMarkup = nullptr;
    QAction *verifyCertificates = nullptr;
    QAction *resetToDefaults = nullptr;
    // Help
    QAction *onlineHelp = nullptr;
    QAction *language = nullptr;
    QAction *sendFeedback = nullptr;
    QAction *about = nullptr;
};

// Builds the four menus into the bar, which owns them.
MainMenu BuildMainMenu(QMenuBar *bar);

// The web tools of the Start button's menu, after "Go to URL"; they open outside services for
// the URL, which this window does not offer yet, so they are shown disabled.
void AddWebToolItems(QMenu *menu);

} // namespace pw
