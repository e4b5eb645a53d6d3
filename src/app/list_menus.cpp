/*
 * Wires the context menus of the URL row's start menu, the Links list and the Internal URLs list.
 * The start menu serves both the start button and the Links list. m_source records which one
 * opened it, and startMenuTarget resolves the target from that: the URL box text, or the selected
 * found link. Actions open addresses or web tools, copy to the clipboard, or start a new program
 * instance with a URL.
 */
#include "list_menus.h"

#include "address_opener.h"
#include "app_environment.h"
#include "desktop.h"
#include "main_menu.h"
#include "report_list.h"
#include "result_tabs.h"
#include "run_control.h"
#include "session/crawl_session.h"
#include "ui_text.h"
#include "url_row.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>

namespace pw
{

ListMenus::ListMenus(Parts parts, RunControl &run, QObject *parent)
    : QObject(parent), m_parts(std::move(parts)), m_run(run)
{
    UrlRow *urlRow = parts.urlRow;
    connect(urlRow->startItem(), &QAction::triggered, this, &ListMenus::startItem);
    connect(urlRow->copyUrlItem(), &QAction::triggered, this, [this] {
        // With no target, nothing is copied.
        const QString target = startMenuTarget();
        if (!target.isEmpty())
            QApplication::clipboard()->setText(target);
    });
    connect(urlRow->goToUrlItem(), &QAction::triggered, this, [this] {
        const QString target = startMenuTarget();
        if (!target.isEmpty())
            OpenAddress(QUrl(target, QUrl::TolerantMode), *m_parts.desktop, m_parts.window);
    });

    const WebToolItems &webTools = urlRow->webToolItems();
    // Every web tool item is wired to the same handler, which reads the target when it is
    // triggered.
    for (const auto &[item, tool] : webTools.tools)
        connect(item, &QAction::triggered, this, [this, tool] { openWebTool(tool); });
    connect(webTools.allIndexChecks, &QAction::triggered, this, [this] {
        // This opens each index-check tool in turn for the same target.
        for (WebTool tool : IndexChecks())
            openWebTool(tool);
    });

    ReportList *links = parts.tabs->list(ResultTab::Links);
    links->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right-click on a row selects it first, so the menu acts on that row. On empty space the
    // menu still opens, with the selection unchanged.
    connect(links, &QWidget::customContextMenuRequested, this, [this, links](const QPoint &pos) {
        const QModelIndex index = links->indexAt(pos);
        if (index.isValid())
            links->selectRow(index.row());
        openLinksMenu(links->viewport()->mapToGlobal(pos));
    });
    buildPagesMenu();
}

QString ListMenus::startMenuTarget() const
{
    // A menu opened from the button targets the URL box text, even when it is empty.
    if (m_source == PopupSource::Button)
        return m_parts.urlRow->urlText();
    const int row = m_parts.tabs->list(ResultTab::Links)->selectedRow();
    // The selected row indexes foundLinks directly.
    return row < 0 ? QString() : m_parts.session->records().foundLinks.at(row).FPage;
}

void ListMenus::startItem()
{
    if (m_source == PopupSource::Button) {
        // From the button, Start begins a crawl through the run control. From the list, it
        // launches another instance of the program with the link.
        m_run.startButtonClicked();
        return;
    }
    const QString link = startMenuTarget();
    if (!link.isEmpty())
        m_parts.desktop->startInstance(m_parts.environment->programPath, {link});
}

void ListMenus::startSelectedPage()
{
    const QString page = selectedPage();
    if (!page.isEmpty())
        m_parts.desktop->startInstance(m_parts.environment->programPath, {page});
}

void ListMenus::openLinksMenu(const QPoint &globalPos)
{
    // exec blocks until the menu closes, so every action triggered from it sees List. The value
    // goes back to Button afterwards.
    m_source = PopupSource::List;
    m_parts.urlRow->startMenu()->exec(globalPos);
    m_source = PopupSource::Button;
}

void ListMenus::openWebTool(WebTool tool)
{
    const bool fromList = m_source == PopupSource::List;
    const QString target = startMenuTarget();
    // From the list with no selected link, only the AMP validator beeps; other tools do nothing.
    // From the button, an empty target still opens the tool.
    if (fromList && target.isEmpty()) {
        if (tool == WebTool::AmpValidator)
            m_parts.desktop->beep();
        return;
    }
    const QString address =
        WebToolAddress(tool, target, fromList ? WebToolSource::List : WebToolSource::Button);
    OpenAddress(QUrl(address, QUrl::TolerantMode), *m_parts.desktop, m_parts.window);
}

void ListMenus::openPageBacklinks()
{
    const QString page = selectedPage();
    if (!page.isEmpty())
        OpenAddress(QUrl(WebToolAddress(WebTool::AhrefsBacklinks, page, WebToolSource::List),
                         QUrl::TolerantMode),
                    *m_parts.desktop, m_parts.window);
}

QString ListMenus::selectedPage() const
{
    const int row = m_parts.tabs->list(ResultTab::InternalUrls)->selectedRow();
    // The selected row indexes internalUrls directly.
    return row < 0 ? QString() : m_parts.session->records().internalUrls.at(row).FPage;
}

void ListMenus::buildPagesMenu()
{
    ReportList *pages = m_parts.tabs->list(ResultTab::InternalUrls);
    auto *menu = new QMenu(pages);
    QAction *start = menu->addAction(T("Start"));
    QFont bold = start->font();
    bold.setBold(true);
    start->setFont(bold);
    menu->addSeparator();
    QAction *analyze = menu->addAction(T("Analyze URL..."));
    // Show Links... is only stored here; nothing in this method connects it.
    m_showLinks = menu->addAction(T("Show Links..."));
    QAction *copy = menu->addAction(T("Copy URL"));
    QAction *goTo = menu->addAction(T("Go to URL"));
    QAction *backlinks = menu->addAction(WebToolCaption(WebTool::AhrefsBacklinks));

    connect(start, &QAction::triggered, this, &ListMenus::startSelectedPage);
    connect(analyze, &QAction::triggered, this,
            [this] { Q_EMIT analyzeRequested(selectedPage()); });
    connect(copy, &QAction::triggered, this, [this] {
        const QString page = selectedPage();
        if (!page.isEmpty())
            QApplication::clipboard()->setText(page);
    });
    connect(goTo, &QAction::triggered, this, [this] {
        const QString page = selectedPage();
        if (!page.isEmpty())
            OpenAddress(QUrl(page, QUrl::TolerantMode), *m_parts.desktop, m_parts.window);
    });
    connect(backlinks, &QAction::triggered, this, &ListMenus::openPageBacklinks);
    pages->setContextMenuPolicy(Qt::CustomContextMenu);
    // Unlike the Links list, this menu opens only over a row, and it selects that row first.
    connect(pages, &QWidget::customContextMenuRequested, this, [pages, menu](const QPoint &pos) {
        const QModelIndex index = pages->indexAt(pos);
        if (!index.isValid())
            return;
        pages->selectRow(index.row());
        menu->exec(pages->viewport()->mapToGlobal(pos));
    });
}

} // namespace pw
