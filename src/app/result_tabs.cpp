/*
 * Builds the tab control that shows crawl results. It creates one model per list and wraps each in
 * a ReportList page with a button bar holding Find, a filter box and export buttons, plus an
 * optional side pane in a splitter. Every widget is stored in arrays indexed by ResultTab, which
 * is how the getters find it. Tabs are added in the exact order the ResultTab enum declares them,
 * so currentTab can cast currentIndex straight to the enum. showSnapshot moves a refresh's lists
 * into the models, and copyGroupedLists copies them back out for exports.
 */
#include "result_tabs.h"

#include "audit_pane.h"
#include "detail_panes.h"
#include "issues_view.h"
#include "list_filter_box.h"
#include "models/categories_model.h"
#include "models/grouped_list_model.h"
#include "models/internal_urls_model.h"
#include "models/links_model.h"
#include "models/not_crawled_model.h"
#include "models/redirects_model.h"
#include "models/summary_model.h"
#include "report_list.h"
#include "ui_text.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace pw
{

namespace
{

// One row per grouped tab: its enum value, the tab caption, the column header handed to
// GroupedListModel, and the export kind and caption of its button.
struct GroupedTab {
    ResultTab tab;
    const char *caption;
    const char *column;
    ExportKind exportKind;
    const char *exportCaption;
};

// The constructor adds tabs in this row order and inserts Categories just before H1, which keeps
// each tab index equal to its ResultTab value (Anchors 5, Categories 6, H1 7).
const GroupedTab kGroupedTabs[] = {
    {ResultTab::Titles, "Titles", "Title", ExportKind::Titles, "Export Titles..."},
    {ResultTab::Descriptions, "Descriptions", "Meta Description", ExportKind::Descriptions,
     "Export Descriptions..."},
    {ResultTab::Anchors, "Anchors", "Anchor Text", ExportKind::Anchors, "Export Anchor List..."},
    {ResultTab::H1, "H1 Tags", "H1 Tag", ExportKind::H1, "Export H1 Tags..."},
    {ResultTab::H2, "H2 Tags", "H2 Tag", ExportKind::H2, "Export H2 Tags..."},
    {ResultTab::H3, "H3 Tags", "H3 Tag", ExportKind::H3, "Export H3 Tags..."},
    {ResultTab::H4, "H4 Tags", "H4 Tag", ExportKind::H4, "Export H4 Tags..."},
};

// With no pane the list alone is the tab body. Otherwise the list and the pane share a horizontal
// splitter at 7:3, so 100 px of extra width gives the list about 70 and the pane about 30. Neither
// side can be collapsed to nothing.
QWidget *withPane(QWidget *list, QWidget *pane, QWidget *parent)
{
    if (!pane)
        return list;
    auto *splitter = new QSplitter(Qt::Horizontal, parent);
    splitter->addWidget(list);
    splitter->addWidget(pane);
    splitter->setStretchFactor(0, 7);
    splitter->setStretchFactor(1, 3);
    splitter->setChildrenCollapsible(false);
    return splitter;
}

} // namespace

ResultTabs::ResultTabs(const InternalUrlList &pages, const FoundLinkList &links,
                       const CategoryList &categories, Desktop &desktop, QWidget *parent)
    : QTabWidget(parent)
{
    setObjectName(QStringLiteral("resultTabs"));
    // All models are children of this widget and live as long as it does. The first three are
    // built over the crawl's record lists taken by reference; the others start empty and are
    // filled by showSnapshot.
    m_internalUrls = new InternalUrlsModel(pages, this);
    m_links = new LinksModel(links, this);
    m_categories = new CategoriesModel(categories, this);
    m_summary = new SummaryModel(this);
    m_redirects = new RedirectsModel(this);
    m_notCrawled = new NotCrawledModel(this);
    // Only the seven grouped tabs get a model; the other m_grouped slots stay null, and
    // groupedModel returns that null.
    for (const GroupedTab &g : kGroupedTabs)
        m_grouped[size_t(g.tab)] = new GroupedListModel(QString::fromLatin1(g.column), this);

    // Added first, so its index is 0, which is the value of ResultTab::Audit.
    addTab(buildAuditTab(desktop), T("SEO Audit"));

    // The page pane must exist before buildListTab, which places it beside the Internal URLs list.
    m_pagePane = new PagePane(this);
    addTab(buildListTab(ResultTab::InternalUrls, m_internalUrls,
                        {60, 100, 100, 150, 100, 100, 160, 200, 100, 100, 70, 100}, m_pagePane),
           T("Internal URLs"));
    // This must follow buildListTab, because it reads the list that call stored in m_lists.
    buildColumnMenu(m_lists[size_t(ResultTab::InternalUrls)]);
    addExportButton(ResultTab::InternalUrls, ExportKind::Sitemap, "Export Sitemap...");
    addExportButton(ResultTab::InternalUrls, ExportKind::InternalUrls, "Export Internal URLs...");

    // The Links pane is built before its tab so that the Backlinks button can live in the pane
    // instead of the button bar. The button is still registered in m_exportButtons, so
    // exportButton(ExportKind::Backlinks) finds it.
    m_linksPane = new EntryPane(
        {QStringLiteral("Source URL"), QStringLiteral("Anchor Text"), QStringLiteral("Follow")},
        this);
    m_entryPanes[size_t(ResultTab::Links)] = m_linksPane;
    auto *backlinks = new QPushButton(T("Export Backlinks..."), m_linksPane);
    m_linksPane->addButton(backlinks);
    m_exportButtons[ExportKind::Backlinks] = backlinks;
    connect(backlinks, &QPushButton::clicked, this,
            [this] { Q_EMIT exportRequested(ExportKind::Backlinks); });
    addTab(buildListTab(ResultTab::Links, m_links, {100, 100, 150}, m_linksPane), T("Links"));
    // Added to the Links bar before the export button, so it sits to that button's left, after the
    // filter and the stretch.
    m_checkStatus = new QPushButton(T("Check Status Codes"), this);
    m_checkStatus->setObjectName(QStringLiteral("checkStatusCodes"));
    m_buttonBars[size_t(ResultTab::Links)]->layout()->addWidget(m_checkStatus);
    addExportButton(ResultTab::Links, ExportKind::Links, "Export Links...");

    for (const GroupedTab &g : kGroupedTabs) {
        // Categories goes in just before H1 so that tab indexes keep matching the enum. It has no
        // preset widths and no pane.
        if (g.tab == ResultTab::H1) {
            addTab(buildListTab(ResultTab::Categories, m_categories, {}, nullptr), T("Categories"));
            addExportButton(ResultTab::Categories, ExportKind::Categories, "Export to File...");
        }
        // The Anchors pane lists link URLs with counts; the other grouped panes list source URLs.
        const bool anchors = g.tab == ResultTab::Anchors;
        auto *pane =
            new EntryPane(anchors ? QStringList{QStringLiteral("Link URL"), QStringLiteral("Count")}
                                  : QStringList{QStringLiteral("Source URL")},
                          this);
        m_entryPanes[size_t(g.tab)] = pane;
        addTab(buildListTab(g.tab, m_grouped[size_t(g.tab)], {100}, pane), T(g.caption));
        addExportButton(g.tab, g.exportKind, g.exportCaption);
    }
    // Redirects and Not Crawled have no side pane, and Not Crawled gets no export button.
    addTab(buildListTab(ResultTab::Redirects, m_redirects, {60, 250, 90, 60}, nullptr),
           T("Redirects"));
    addExportButton(ResultTab::Redirects, ExportKind::Redirects, "Export Redirects...");
    addTab(buildListTab(ResultTab::NotCrawled, m_notCrawled, {130, 200, 60, 200}, nullptr),
           T("Not Crawled"));
    // These need the Titles and Descriptions export buttons, so they can only run after the loop
    // that created them.
    addWithUrlsItem(ExportKind::Titles, ExportKind::TitlesWithUrls, "Export Titles with URLs...");
    addWithUrlsItem(ExportKind::Descriptions, ExportKind::DescriptionsWithUrls,
                    "Export Descriptions with URLs...");
}

QWidget *ResultTabs::buildAuditTab(Desktop &desktop)
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *summary = new ReportList(page);
    summary->setObjectName(QStringLiteral("summaryList"));
    // The values are counts: a narrow value column leaves the overview beside it room.
    constexpr int kValueWidth = 80;
    // The single width applies to the value column; the key column's width is computed from the
    // text below.
    summary->setModelWithWidths(m_summary, {kValueWidth});
    summary->horizontalHeader()->hide();
    summary->setSortable(false);
    summary->setFixedHeight(188);
    // Measures the widest key in column 0 with the list's own font. If the model has no rows,
    // keyWidth stays 0. For example, keys of 150 px with a 16 px icon and a 1 px frame give a
    // minimum of 150 + 80 + 16 + 24 + 2 = 272 px.
    int keyWidth = 0;
    for (int row = 0; row < m_summary->rowCount(); ++row)
        keyWidth = std::max(keyWidth, summary->fontMetrics().horizontalAdvance(
                                          m_summary->index(row, 0).data().toString()));
    // The keys stay readable however narrow the window: icon, padding and frame besides.
    summary->setMinimumWidth(keyWidth + kValueWidth + summary->iconSize().width() + 24 +
                             2 * summary->frameWidth());
    // The audit tab stores its summary list here, so list(ResultTab::Audit) returns it. The audit
    // tab has no button bar, so its find button and filter box slots stay null.
    m_lists[size_t(ResultTab::Audit)] = summary;

    m_auditPane = new AuditPane(desktop, page);
    m_auditPane->setObjectName(QStringLiteral("auditPane"));

    auto *buttons = new QHBoxLayout;
    m_exportReport = new QPushButton(T("Export Report to PDF..."), page);
    // Starts disabled; RunControl enables it once a crawl completes or a project is shown.
    m_exportReport->setEnabled(false);
    m_auditMessages = new QPushButton(T("Audit Messages..."), page);
    buttons->addWidget(m_exportReport);
    buttons->addWidget(m_auditMessages);
    buttons->addStretch(1);

    // The summary and the issues overview side by side above the messages; the splitter lets
    // the overview grow when a site has many kinds of issues.
    m_issuesView = new IssuesView(page);
    m_issuesView->setObjectName(QStringLiteral("issuesOverview"));
    auto *overview = new QWidget(page);
    auto *overviewRow = new QHBoxLayout(overview);
    overviewRow->setContentsMargins(0, 0, 0, 0);
    // With stretch 2 against 5, most extra width goes to the issues view, and the summary stays
    // aligned to the top.
    overviewRow->addWidget(summary, 2, Qt::AlignTop);
    overviewRow->addWidget(m_issuesView, 5);
    auto *split = new QSplitter(Qt::Vertical, page);
    split->addWidget(overview);
    split->addWidget(m_auditPane);
    // Only the audit pane takes extra height when the vertical splitter grows; the overview row
    // keeps its size.
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);

    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    return page;
}

// Stores the list before calling buttonBar, because buttonBar connects the filter box to
// m_lists[tab]. Reversing the two steps would leave that connection without a receiver. The object
// name carries the enum value, for example "list2" for Links.
QWidget *ResultTabs::buildListTab(ResultTab tab, QAbstractItemModel *model,
                                  const QList<int> &widths, QWidget *pane)
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *list = new ReportList(page);
    list->setObjectName(QStringLiteral("list%1").arg(int(tab)));
    list->setModelWithWidths(model, widths);
    m_lists[size_t(tab)] = list;
    layout->addWidget(buttonBar(tab));
    layout->addWidget(withPane(list, pane, page), 1);
    return page;
}

// Column 0 gets no menu item, so it can never be hidden. Columns from kFirstSignalColumn onward
// start unchecked and hidden, and all earlier ones start shown. Toggling an item hides or shows
// its column on the list.
void ResultTabs::buildColumnMenu(ReportList *list)
{
    QHeaderView *header = list->horizontalHeader();
    m_columnMenu = new QMenu(header);
    m_columnMenu->setObjectName(QStringLiteral("internalUrlsColumns"));
    for (int column = 1; column < m_internalUrls->columnCount(); ++column) {
        const bool signal = column >= InternalUrlsModel::kFirstSignalColumn;
        QAction *item =
            m_columnMenu->addAction(m_internalUrls->headerData(column, Qt::Horizontal).toString());
        item->setCheckable(true);
        item->setChecked(!signal);
        header->setSectionHidden(column, signal);
        connect(item, &QAction::toggled, list,
                [list, column](bool shown) { list->setColumnHidden(column, !shown); });
    }
    // Replaces the header's default context menu with this one, popped up at the click point
    // converted to screen coordinates.
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::customContextMenuRequested, m_columnMenu,
            [this, header](const QPoint &at) { m_columnMenu->popup(header->mapToGlobal(at)); });
}

// Each list tab gets a Find button bound to the platform's Find shortcut, and a filter box whose
// changes go to the list's setFilter. The filter box's first argument is true only for Internal
// URLs and Links. The find button, filter and bar are stored by tab for the getters and for
// addExportButton.
QWidget *ResultTabs::buttonBar(ResultTab tab)
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto *find = new QPushButton(T("Find"), bar);
    find->setShortcut(QKeySequence::Find);
    connect(find, &QPushButton::clicked, this, &ResultTabs::findRequested);
    row->addWidget(find);
    auto *filter =
        new ListFilterBox(tab == ResultTab::InternalUrls || tab == ResultTab::Links, bar);
    filter->setObjectName(QStringLiteral("filter%1").arg(int(tab)));
    filter->setMaximumWidth(360);
    ReportList *list = m_lists[size_t(tab)];
    connect(filter, &ListFilterBox::filterChanged, list, &ReportList::setFilter);
    m_filterBoxes[size_t(tab)] = filter;
    row->addWidget(filter, 1);
    row->addStretch(0);
    m_findButtons[size_t(tab)] = find;
    m_buttonBars[size_t(tab)] = bar;
    return bar;
}

// Appends the button at the end of the bar's layout, so buttons appear in call order, for example
// Sitemap before Internal URLs. A second call with the same kind would replace the map entry. The
// kind is captured by value for the click handler.
void ResultTabs::addExportButton(ResultTab tab, ExportKind kind, const char *caption)
{
    QWidget *bar = m_buttonBars[size_t(tab)];
    auto *button = new QToolButton(bar);
    button->setText(T(caption));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->layout()->addWidget(button);
    m_exportButtons[kind] = button;
    connect(button, &QToolButton::clicked, this, [this, kind] { Q_EMIT exportRequested(kind); });
}

void ResultTabs::addWithUrlsItem(ExportKind listKind, ExportKind kind, const char *caption)
{
    // at() throws if listKind has no button yet. The static_cast relies on the stored button being
    // a QToolButton, which holds for buttons made by addExportButton but not for the Backlinks
    // QPushButton.
    auto *button = static_cast<QToolButton *>(m_exportButtons.at(listKind));
    auto *menu = new QMenu(button);
    QAction *item = menu->addAction(T(caption));
    button->setMenu(menu);
    // In this mode a click on the button's main part still emits the plain list export, while its
    // arrow opens the menu holding the "with URLs" item.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    m_withUrlsItems[kind] = item;
    connect(item, &QAction::triggered, this, [this, kind] { Q_EMIT exportRequested(kind); });
}

void ResultTabs::clearPanes()
{
    m_pagePane->clear();
    // Tabs without a pane hold null here. The Links pane is stored in this array too, so it is
    // cleared through it.
    for (EntryPane *pane : m_entryPanes)
        if (pane)
            pane->clear();
}

QAbstractButton *ResultTabs::exportButton(ExportKind kind) const
{
    const auto found = m_exportButtons.find(kind);
    // Kinds that were never registered give null, including the two "with URLs" kinds, which live
    // in m_withUrlsItems.
    return found == m_exportButtons.end() ? nullptr : found->second;
}

QAction *ResultTabs::withUrlsItem(ExportKind kind) const
{
    const auto found = m_withUrlsItems.find(kind);
    return found == m_withUrlsItems.end() ? nullptr : found->second;
}

GroupedListModel *ResultTabs::groupedModel(ResultTab tab) const
{
    // Null for every tab that is not one of the grouped tabs.
    return m_grouped[size_t(tab)];
}

// The grouped lists, the summary values and the link model are updated on every call. The moved
// members of snapshot are left in a moved-from state afterwards.
void ResultTabs::showSnapshot(ResultSnapshot &&snapshot, bool tablesFresh)
{
    m_links->resetRows();
    m_grouped[size_t(ResultTab::H1)]->setRows(std::move(snapshot.h1Tags));
    m_grouped[size_t(ResultTab::H2)]->setRows(std::move(snapshot.h2Tags));
    m_grouped[size_t(ResultTab::H3)]->setRows(std::move(snapshot.h3Tags));
    m_grouped[size_t(ResultTab::H4)]->setRows(std::move(snapshot.h4Tags));
    m_grouped[size_t(ResultTab::Titles)]->setRows(std::move(snapshot.titles));
    m_grouped[size_t(ResultTab::Descriptions)]->setRows(std::move(snapshot.descriptions));
    m_grouped[size_t(ResultTab::Anchors)]->setRows(std::move(snapshot.anchors));
    m_summary->setValues(snapshot.summary);
    if (!tablesFresh)
        return; // left for a later refresh: the views keep what they show
    m_internalUrls->setSignalColumns(std::move(snapshot.signalColumns));
    m_redirects->setRows(std::move(snapshot.redirectChains));
    m_notCrawled->setRows(std::move(snapshot.notCrawled));
}

// Copies the rows rather than moving them, so the views keep what they show. lists must not be
// null, and only its seven grouped members are written.
void ResultTabs::copyGroupedLists(ResultSnapshot *lists) const
{
    lists->h1Tags = m_grouped[size_t(ResultTab::H1)]->rows();
    lists->h2Tags = m_grouped[size_t(ResultTab::H2)]->rows();
    lists->h3Tags = m_grouped[size_t(ResultTab::H3)]->rows();
    lists->h4Tags = m_grouped[size_t(ResultTab::H4)]->rows();
    lists->titles = m_grouped[size_t(ResultTab::Titles)]->rows();
    lists->descriptions = m_grouped[size_t(ResultTab::Descriptions)]->rows();
    lists->anchors = m_grouped[size_t(ResultTab::Anchors)]->rows();
}

} // namespace pw
