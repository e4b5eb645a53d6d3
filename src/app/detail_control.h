#pragma once

#include "threads/background_job.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class QAction;
class QWidget;

namespace pw
{

class CrawlSession;
class Desktop;
class LinkRowsWindow;
class ResultTabs;
enum class ResultTab;

// Fills the pane beside each result list with what the project holds for the selected entry,
// opens the two info windows, and gives the panes their copy menus. The look-ups run off the
// GUI thread; only the newest one of a pane is shown, and a failed one says why in a message.
class DetailControl : public QObject
{
    Q_OBJECT

  public:
    struct Parts {
        QWidget *window = nullptr;
        Desktop *desktop = nullptr;
        CrawlSession *session = nullptr;
        ResultTabs *tabs = nullptr;
    };

    DetailControl(Parts parts, QObject *parent = nullptr);
    ~DetailControl() override;

    // ShowLinks1Click: a further links window for the selected internal URL.
    LinkRowsWindow *showLinks();
    // SourceURLList1Click: a further source URL window for the selected anchor text.
    LinkRowsWindow *showAnchorSources();
    // "Search" of the Anchors list: a web search for the selected anchor text; a beep for a
    // text of blanks only, nothing without a selection.
    void searchAnchor();
    QAction *anchorSearchItem() const { return m_anchorSearch; }
    // The info windows still open, oldest first.
    std::vector<LinkRowsWindow *> openWindows() const;
    // Whether a pane look-up is still under way.
    bool busy() const;

    // Ends the look-ups and closes the info windows, before the project goes (the window
    // closes).
    void shutDown();

  private:
    void watchSelection(ResultTab tab);
    void lookUp(ResultTab tab);
    // The selected entry of a list: a page URL, a link or a caption; empty when none.
    QString selectedKey(ResultTab tab) const;
    LinkRowsWindow *openWindow(int kind, const QString &subject);
    void addPaneMenus();
    void addListMenus();

    Parts m_parts;
    QAction *m_anchorSearch = nullptr;
    std::vector<BackgroundJob> m_lookups;
    std::vector<QPointer<LinkRowsWindow>> m_windows;
};

} // namespace pw
