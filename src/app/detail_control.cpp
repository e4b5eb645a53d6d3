/*
 * Connects the result tabs to their detail panes. A selection change in any of the nine pane tabs
 * starts a background look-up in the project store, and its result fills either the Internal URLs
 * page pane or that tab's entry pane. Each look-up takes a ticket from its pane, so a slower,
 * earlier look-up never overwrites a newer one. The control also opens and tracks the link windows
 * and attaches copy menus to panes and lists. shutDown waits for the look-ups and deletes the
 * windows before the session goes.
 */
#include "detail_control.h"

#include "copy_menus.h"
#include "desktop.h"
#include "detail_panes.h"
#include "link_rows_window.h"
#include "lookup/detail_lookup.h"
#include "models/grouped_list_model.h"
#include "report_list.h"
#include "result_tabs.h"
#include "session/crawl_session.h"
#include "ui_text.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <algorithm>

namespace pw
{

namespace
{

// Maps a pane tab to what the store looks up for its key; any tab not listed, which among the pane
// tabs means H4, gets H4 pages.
DetailKind LookupOf(ResultTab tab)
{
    switch (tab) {
    case ResultTab::InternalUrls:
        return DetailKind::Page;
    case ResultTab::Links:
        return DetailKind::LinkSources;
    case ResultTab::Titles:
        return DetailKind::TitlePages;
    case ResultTab::Descriptions:
        return DetailKind::DescriptionPages;
    case ResultTab::Anchors:
        return DetailKind::AnchorTargets;
    case ResultTab::H1:
        return DetailKind::H1Pages;
    case ResultTab::H2:
        return DetailKind::H2Pages;
    case ResultTab::H3:
        return DetailKind::H3Pages;
    default:
        return DetailKind::H4Pages;
    }
}

constexpr ResultTab kPaneTabs[] = {ResultTab::InternalUrls, ResultTab::Links,   ResultTab::Titles,
                                   ResultTab::Descriptions, ResultTab::Anchors, ResultTab::H1,
                                   ResultTab::H2,           ResultTab::H3,      ResultTab::H4};

} // namespace

DetailControl::DetailControl(Parts parts, QObject *parent) : QObject(parent), m_parts(parts)
{
    for (ResultTab tab : kPaneTabs)
        watchSelection(tab);
    addPaneMenus();
    addListMenus();
    connect(m_parts.tabs->list(ResultTab::InternalUrls), &QAbstractItemView::doubleClicked, this,
            [this] { showLinks(); });
}

DetailControl::~DetailControl()
{
    shutDown();
}

void DetailControl::watchSelection(ResultTab tab)
{
    ReportList *list = m_parts.tabs->list(tab);
    // Mouse and keyboard both move the selection.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, tab] { lookUp(tab); });
}

// Internal URLs and Links index the session's record lists directly, and the other tabs read the
// caption of their grouped model's row. A row beyond the list's size gives an empty key instead of
// reading out of range.
QString DetailControl::selectedKey(ResultTab tab) const
{
    const int row = m_parts.tabs->list(tab)->selectedRow();
    if (row < 0)
        return {};
    const CrawlRecords &records = m_parts.session->records();
    switch (tab) {
    case ResultTab::InternalUrls:
        return row < records.internalUrls.size() ? records.internalUrls.at(row).FPage : QString();
    case ResultTab::Links:
        return row < records.foundLinks.size() ? records.foundLinks.at(row).FPage : QString();
    default: {
        const GroupedList &rows = m_parts.tabs->groupedModel(tab)->rows();
        return size_t(row) < rows.size() ? rows[size_t(row)].caption : QString();
    }
    }
}

void DetailControl::lookUp(ResultTab tab)
{
    if (m_parts.tabs->list(tab)->selectedRow() < 0)
        return; // nothing selected: the pane keeps what it shows
    const QString key = selectedKey(tab);
    // The Internal URLs tab fills the page pane; the others fill their own entry pane.
    LookupTarget *target = tab == ResultTab::InternalUrls
                               ? static_cast<LookupTarget *>(m_parts.tabs->pagePane())
                               : m_parts.tabs->entryPane(tab);
    // The ticket is taken before the job starts, so a later selection's ticket outdates this one
    // even if this job ends last.
    const int ticket = target->takeTicket();
    // Finished jobs are dropped here, so the list holds only look-ups still running, plus the one
    // added next.
    std::erase_if(m_lookups, [](const BackgroundJob &job) { return !job.pending(); });
    ProjectStore &store = m_parts.session->store();
    // The worker holds the store by reference, so the store must outlive the job; shutDown waits
    // for every job before the session goes.
    m_lookups.push_back(BackgroundJob::run(
        this, [&store, kind = LookupOf(tab), key] { return LookUpDetail(store, kind, key); },
        [this, tab, key, target, ticket](DetailRows found) {
            if (!target->isCurrent(ticket))
                return; // a newer selection, or a new crawl, came first
            if (!found.ok)
                m_parts.desktop->message(m_parts.window, MessageIcon::Error, T("Error"),
                                         QStringLiteral("Exception raised with message: ") +
                                             found.error);
            // A failed look-up leaves the pane empty (its rows were dropped).
            if (tab == ResultTab::InternalUrls)
                m_parts.tabs->pagePane()->showPage(found.page);
            else
                m_parts.tabs->entryPane(tab)->setEntry(key, std::move(found.rows));
        }));
}

bool DetailControl::busy() const
{
    return std::any_of(m_lookups.begin(), m_lookups.end(),
                       [](const BackgroundJob &job) { return job.pending(); });
}

LinkRowsWindow *DetailControl::openWindow(int kind, const QString &subject)
{
    auto *window = new LinkRowsWindow(LinkRowsWindow::Kind(kind), subject, m_parts.session->store(),
                                      m_parts.window);
    // Windows already deleted read as null in their QPointer and are dropped, which keeps the list
    // to open windows in opening order.
    std::erase_if(m_windows, [](const QPointer<LinkRowsWindow> &open) { return open.isNull(); });
    m_windows.emplace_back(window);
    window->show();
    return window;
}

LinkRowsWindow *DetailControl::showLinks()
{
    const QString page = selectedKey(ResultTab::InternalUrls);
    // An empty key means no selection or a row out of range; no window opens.
    if (page.isEmpty())
        return nullptr;
    return openWindow(int(LinkRowsWindow::Kind::PageLinks), page);
}

LinkRowsWindow *DetailControl::showAnchorSources()
{
    // The check is on the row, not the key, so an anchor whose caption is empty still opens a
    // window.
    if (m_parts.tabs->list(ResultTab::Anchors)->selectedRow() < 0)
        return nullptr;
    return openWindow(int(LinkRowsWindow::Kind::AnchorSources), selectedKey(ResultTab::Anchors));
}

std::vector<LinkRowsWindow *> DetailControl::openWindows() const
{
    std::vector<LinkRowsWindow *> open;
    for (const QPointer<LinkRowsWindow> &window : m_windows)
        if (window)
            open.push_back(window);
    return open;
}

void DetailControl::shutDown()
{
    // The jobs are waited for first because each worker holds the store and each finish handler
    // holds this object.
    for (BackgroundJob &job : m_lookups)
        job.cancelAndWait();
    m_lookups.clear();
    for (const QPointer<LinkRowsWindow> &window : m_windows)
        delete window.data();
    m_windows.clear();
}

void DetailControl::addPaneMenus()
{
    ResultTabs *tabs = m_parts.tabs;
    EntryPane *links = tabs->entryPane(ResultTab::Links);
    // The Links pane gets two items: the URL from column 0 and the anchor text from column 1. The
    // loop below skips this pane so it gets no second menu.
    AddCopyMenu(links->list(), {{"Copy URL", [links] { return links->selectedText(0); }},
                                {"Copy Anchor Text", [links] { return links->selectedText(1); }}});
    for (ResultTab tab : kPaneTabs) {
        EntryPane *pane = tabs->entryPane(tab);
        // entryPane may return null, so tabs without an entry pane are skipped.
        if (!pane || tab == ResultTab::Links)
            continue;
        AddCopyMenu(pane->list(), {{"Copy URL", [pane] { return pane->selectedText(0); }}});
    }
}

} // namespace pw

namespace pw
{

void DetailControl::addListMenus()
{
    ResultTabs *tabs = m_parts.tabs;
    // These grouped lists copy their selected caption, which is the same key the pane look-up
    // uses.
    for (ResultTab tab : {ResultTab::Titles, ResultTab::Descriptions, ResultTab::H1, ResultTab::H2,
                          ResultTab::H3, ResultTab::H4})
        AddCopyMenu(tabs->list(tab), {{"Copy", [this, tab] { return selectedKey(tab); }}});

    ReportList *categories = tabs->list(ResultTab::Categories);
    AddCopyMenu(
        categories,
        {{"Copy", [categories] {
              // Categories has no pane and no case in selectedKey, so the copy reads the display
              // text of column 0 of the selected row.
              const int row = categories->selectedRow();
              return row < 0 ? QString()
                             : categories->listModel()->index(row, 0).data(Qt::DisplayRole).toString();
          }}});

    // Anchors: "Source URL List...", a separator, "Copy", "Search".
    QMenu *anchors = AddCopyMenu(tabs->list(ResultTab::Anchors),
                                 {{"Copy", [this] { return selectedKey(ResultTab::Anchors); }}});
    // The only action so far is Copy; the next items are inserted in front of it to give the order
    // above.
    QAction *copy = anchors->actions().constFirst();
    auto *sources = new QAction(T("Source URL List..."), anchors);
    connect(sources, &QAction::triggered, this, [this] { showAnchorSources(); });
    anchors->insertAction(copy, sources);
    anchors->insertSeparator(copy);
    m_anchorSearch = anchors->addAction(T("Search"));
    m_anchorSearch->setEnabled(false); // the web search comes with the web tools
}

} // namespace pw
