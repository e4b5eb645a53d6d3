#pragma once

#include "audit/issue_overview.h"
#include "lookup/issue_pages.h"
#include "threads/background_job.h"

#include <QSplitter>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pw
{

class DetailRowsModel;
class IssuesModel;
class ReportList;

// The issues overview of the audit tab: the list of issue kinds (Severity, Issue, Count) and,
// beside it, the pages behind the selected one (URL, Detail). A refresh replaces the rows and
// keeps the selected kind selected. The pages are gathered off the GUI thread (a kind may name
// a million of them; those sharing a title, description or H1 are looked up in the store);
// only the newest selection's are shown.
class IssuesView : public QSplitter
{
    Q_OBJECT

  public:
    using PageLookup = std::function<IssuePagesFound(const IssueRow &)>;

    explicit IssuesView(QWidget *parent = nullptr);
    ~IssuesView() override;

    // Where the pages of a row whose messages name no page come from; without one such a row
    // shows none. Runs on a pool thread.
    void setPageLookup(PageLookup lookup) { m_lookup = std::move(lookup); }
    void setRows(IssueRows rows);
    // Tall enough for a dozen kinds without scrolling.
    QSize sizeHint() const override;

    ReportList *issuesList() const { return m_issuesList; }
    ReportList *pagesList() const { return m_pagesList; }
    IssuesModel *issues() const { return m_issues; }
    DetailRowsModel *pages() const { return m_pages; }
    // Whether a page look-up is under way.
    bool busy() const;
    // Ends the look-up, before the project goes.
    void shutDown();

  Q_SIGNALS:
    // A page look-up failed with the store's error text.
    void lookupFailed(const QString &error);

  private:
    using Pages = std::shared_ptr<const std::vector<IssuePage>>;
    struct PagesToShow;
    void showSelected();
    void showPages(Pages pages, std::vector<QStringList> rows);

    IssuesModel *m_issues = nullptr;
    DetailRowsModel *m_pages = nullptr;
    ReportList *m_issuesList = nullptr;
    ReportList *m_pagesList = nullptr;
    PageLookup m_lookup;
    std::vector<BackgroundJob> m_jobs; // an outdated one may still run until it ends
    int m_ticket = 0;
    std::optional<AuditKind> m_shownKind;
    Pages m_shownPages;
};

} // namespace pw
