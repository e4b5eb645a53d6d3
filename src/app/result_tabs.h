#pragma once

#include "export/export_kind.h"
#include "model/records.h"
#include "model/result_snapshot.h"

#include <QTabWidget>
#include <array>
#include <map>

class QAbstractButton;
class QAbstractItemModel;
class QAction;
class QMenu;
class QPushButton;
class QToolButton;

namespace pw
{

class AuditPane;
class CategoriesModel;
class Desktop;
class EntryPane;
class GroupedListModel;
class InternalUrlsModel;
class IssuesView;
class LinksModel;
class ListFilterBox;
class PagePane;
class NotCrawledModel;
class RedirectsModel;
class ReportList;
class SummaryModel;

// The thirteen result tabs, in order.
enum class ResultTab {
    Audit,
    InternalUrls,
    Links,
    Titles,
    Descriptions,
    Anchors,
    Categories,
    H1,
    H2,
    H3,
    H4,
    Redirects,
    NotCrawled,
};
inline constexpr int kResultTabCount = 13;

// The tab control with the result lists, their panes and their buttons. The three big lists
// read the crawl's record lists; the grouped lists and the summary show the last refresh.
class ResultTabs : public QTabWidget
{
    Q_OBJECT

  public:
    ResultTabs(const InternalUrlList &pages, const FoundLinkList &links,
               const CategoryList &categories, Desktop &desktop, QWidget *parent = nullptr);

    InternalUrlsModel *internalUrlsModel() const { return m_internalUrls; }
    LinksModel *linksModel() const { return m_links; }
    CategoriesModel *categoriesModel() const { return m_categories; }
    SummaryModel *summaryModel() const { return m_summary; }
    RedirectsModel *redirectsModel() const { return m_redirects; }
    NotCrawledModel *notCrawledModel() const { return m_notCrawled; }
    // The menu of the Internal URLs header: one checkable item per column after the URL, the
    // Indexability columns unchecked (hidden) at first.
    QMenu *internalUrlsColumnMenu() const { return m_columnMenu; }
    // The model of a grouped tab (Titles, Descriptions, Anchors, H1 to H4), else null.
    GroupedListModel *groupedModel(ResultTab tab) const;
    AuditPane *auditPane() const { return m_auditPane; }
    IssuesView *issuesView() const { return m_issuesView; }
    // The main list of a tab; the summary list for the audit tab.
    ReportList *list(ResultTab tab) const { return m_lists[size_t(tab)]; }
    ResultTab currentTab() const { return ResultTab(currentIndex()); }

    QAbstractButton *findButton(ResultTab tab) const { return m_findButtons[size_t(tab)]; }
    // The filter above a list tab's list; null for the audit tab.
    ListFilterBox *filterBox(ResultTab tab) const { return m_filterBoxes[size_t(tab)]; }
    // The button of an export (Sitemap, lists, Backlinks; the two "with URLs" exports are
    // the drop-down items of the Titles and Descriptions buttons).
    QAbstractButton *exportButton(ExportKind kind) const;
    QAction *withUrlsItem(ExportKind kind) const;
    QPushButton *checkStatusButton() const { return m_checkStatus; }
    QPushButton *exportReportButton() const { return m_exportReport; }
    QPushButton *auditMessagesButton() const { return m_auditMessages; }
    EntryPane *linksPane() const { return m_linksPane; }
    // The pane beside a list tab's list (Links, Titles, Descriptions, Anchors, H1 to H4), else
    // null.
    EntryPane *entryPane(ResultTab tab) const { return m_entryPanes[size_t(tab)]; }
    PagePane *pagePane() const { return m_pagePane; }
    // Empties every pane (a new crawl starts).
    void clearPanes();

    // Shows what a refresh produced: the grouped lists (taken over), the summary values and
    // the link list (rebuilt by the refresh); the audit lines are the caller's. Without
    // tablesFresh the page signals, redirects and URLs not crawled stay as they are.
    void showSnapshot(ResultSnapshot &&snapshot, bool tablesFresh = true);
    // The grouped lists as shown, for the exports and the report.
    void copyGroupedLists(ResultSnapshot *lists) const;

  Q_SIGNALS:
    void exportRequested(ExportKind kind);
    void findRequested();

  private:
    QWidget *buildAuditTab(Desktop &desktop);
    QWidget *buildListTab(ResultTab tab, QAbstractItemModel *model, const QList<int> &widths,
                          QWidget *pane);
    void addExportButton(ResultTab tab, ExportKind kind, const char *caption);
    void addWithUrlsItem(ExportKind listKind, ExportKind kind, const char *caption);
    QWidget *buttonBar(ResultTab tab);
    void buildColumnMenu(ReportList *list);

    InternalUrlsModel *m_internalUrls = nullptr;
    LinksModel *m_links = nullptr;
    CategoriesModel *m_categories = nullptr;
    SummaryModel *m_summary = nullptr;
    RedirectsModel *m_redirects = nullptr;
    NotCrawledModel *m_notCrawled = nullptr;
    QMenu *m_columnMenu = nullptr;
    std::array<GroupedListModel *, kResultTabCount> m_grouped{};
    std::array<ReportList *, kResultTabCount> m_lists{};
    std::array<QAbstractButton *, kResultTabCount> m_findButtons{};
    std::array<QWidget *, kResultTabCount> m_buttonBars{};
    std::array<ListFilterBox *, kResultTabCount> m_filterBoxes{};
    std::map<ExportKind, QAbstractButton *> m_exportButtons;
    std::map<ExportKind, QAction *> m_withUrlsItems;
    AuditPane *m_auditPane = nullptr;
    IssuesView *m_issuesView = nullptr;
    PagePane *m_pagePane = nullptr;
    std::array<EntryPane *, kResultTabCount> m_entryPanes{};
    EntryPane *m_linksPane = nullptr;
    QPushButton *m_checkStatus = nullptr;
    QPushButton *m_exportReport = nullptr;
    QPushButton *m_auditMessages = nullptr;
};

} // namespace pw
