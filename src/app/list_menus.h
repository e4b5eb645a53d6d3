#pragma once

#include "webtools/web_tool_address.h"

#include <QObject>

class QAction;
class QPoint;
class QWidget;

namespace pw
{

struct AppEnvironment;
class CrawlSession;
class Desktop;
class ResultTabs;
class RunControl;
class UrlRow;

// The Start button's menu and the context menus of the Internal URLs and Links lists. The
// Start button's menu acts on the URL box when opened from the button, and on the selected
// link when a right click on the Links list opened it (the popup source).
class ListMenus : public QObject
{
    Q_OBJECT

  public:
    enum class PopupSource { Button, List };

    // What the menus act on and where they open things.
    struct Parts {
        QWidget *window = nullptr;
        Desktop *desktop = nullptr;
        const AppEnvironment *environment = nullptr; // the program to start further instances of
        const CrawlSession *session = nullptr;       // the page and link lists
        ResultTabs *tabs = nullptr;
        UrlRow *urlRow = nullptr;
    };

    ListMenus(Parts parts, RunControl &run, QObject *parent = nullptr);

    PopupSource popupSource() const { return m_source; }
    // The URL the Start button's menu acts on: the URL box text, or the selected link (empty
    // when none is selected).
    QString startMenuTarget() const;

    // Check1Click: from the list, a further instance crawls the selected link; from the
    // button, a click on Start.
    void startItem();
    // Start1Click: a further instance crawls the selected internal URL.
    void startSelectedPage();
    // ListView1MouseDown with the right button: the Start button's menu on the Links list.
    void openLinksMenu(const QPoint &globalPos);
    // A web tool of the Start button's menu for its target. From the list with no link
    // selected nothing opens; the AMP validator beeps.
    void openWebTool(WebTool tool);
    // The Ahrefs backlink checker of the Internal URLs list's menu, for the selected page.
    void openPageBacklinks();
    // "Show Links..." of the Internal URLs list's menu.
    QAction *showLinksItem() const { return m_showLinks; }

  Q_SIGNALS:
    // "Analyze URL..." of the Internal URLs list: the selected page, empty without a selection.
    void analyzeRequested(const QString &url);

  private:
    void buildPagesMenu();
    QString selectedPage() const;

    Parts m_parts;
    RunControl &m_run;
    PopupSource m_source = PopupSource::Button;
    QAction *m_showLinks = nullptr;
};

} // namespace pw
