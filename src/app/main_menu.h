#pragma once

#include "webtools/web_tool_address.h"

#include <QList>
#include <utility>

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
    QList<std::pair<QAction *, ToolPage>> webTools;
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

// The web tool items of the Start button's menu, after "Go to URL": each opens an outside
// service for the URL the menu acts on; "Check Index" / "All" opens the six index checks.
struct WebToolItems {
    QList<std::pair<QAction *, WebTool>> tools;
    QAction *allIndexChecks = nullptr;
};
WebToolItems AddWebToolItems(QMenu *menu);

} // namespace pw
