#include "issues_view.h"

#include "models/detail_rows_model.h"
#include "models/issues_model.h"
#include "report_list.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <algorithm>

namespace pw
{

IssuesView::IssuesView(QWidget *parent) : QSplitter(Qt::Horizontal, parent)
{
    m_issues = new IssuesModel(this);
    m_issuesList = new ReportList(this);
    m_issuesList->setObjectName(QStringLiteral("issuesList"));
    m_issuesList->setModelWithWidths(m_issues, {});
    // The issue's name takes the room; severity and count as wide as their words (a list of
    // at most one row per kind costs nothing to measure).
    QHeaderView *columns = m_issuesList->horizontalHeader();
    columns->setSectionResizeMode(IssuesModel::SeverityColumn, QHeaderView::ResizeToContents);
    columns->setSectionResizeMode(IssuesModel::IssueColumn, QHeaderView::Stretch);
    columns->setSectionResizeMode(IssuesModel::CountColumn, QHeaderView::ResizeToContents);

    m_pages = new DetailRowsModel({QStringLiteral("URL"), QStringLiteral("Detail")}, this);
    m_pagesList = new ReportList(this);
    m_pagesList->setObjectName(QStringLiteral("issuePagesList"));
    m_pagesList->setModelWithWidths(m_pages, {120});

    addWidget(m_issuesList);
    addWidget(m_pagesList);
    setStretchFactor(0, 3);
    setStretchFactor(1, 2);
    setChildrenCollapsible(false);

    connect(m_issuesList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { showSelected(); });
}

IssuesView::~IssuesView()
{
    shutDown();
}

void IssuesView::setRows(IssueRows rows)
{
    const std::optional<AuditKind> selected = m_shownKind;
    m_issues->setRows(std::move(rows)); // the reset drops the selection
    const int row = selected ? m_issues->rowOf(*selected) : -1;
    if (row < 0) {
        showSelected();
        return;
    }
    // Selected again without taking the focus; the selection shows its pages anew.
    m_issuesList->selectionModel()->select(m_issuesList->viewIndex(row),
                                           QItemSelectionModel::ClearAndSelect |
                                               QItemSelectionModel::Rows);
}

QSize IssuesView::sizeHint() const
{
    constexpr int kShownRows = 12;
    const QSize hint = QSplitter::sizeHint();
    const int rows = m_issuesList->horizontalHeader()->sizeHint().height() +
                     kShownRows * m_issuesList->verticalHeader()->defaultSectionSize() +
                     2 * m_issuesList->frameWidth();
    return {hint.width(), std::max(hint.height(), rows)};
}

bool IssuesView::busy() const
{
    return std::any_of(m_jobs.begin(), m_jobs.end(),
                       [](const BackgroundJob &job) { return job.pending(); });
}

void IssuesView::shutDown()
{
    ++m_ticket;
    for (BackgroundJob &job : m_jobs)
        job.cancelAndWait();
    m_jobs.clear();
}

void IssuesView::showSelected()
{
    const int row = m_issuesList->selectedRow();
    const int ticket = ++m_ticket; // outdates a look-up under way
    if (row < 0) {
        m_shownKind.reset();
        showPages({});
        return;
    }
    const IssueRow &issue = m_issues->rows()[size_t(row)];
    m_shownKind = issue.kind;
    if (issue.sharedTexts.isEmpty() || !m_lookup) {
        showPages(issue.pages);
        return;
    }
    std::erase_if(m_jobs, [](const BackgroundJob &job) { return !job.pending(); });
    m_jobs.push_back(BackgroundJob::run(
        this, [lookup = m_lookup, issue] { return lookup(issue); },
        [this, ticket](IssuePagesFound found) {
            if (ticket != m_ticket)
                return;
            showPages(found.pages);
            if (!found.ok)
                Q_EMIT lookupFailed(found.error);
        }));
}

void IssuesView::showPages(const std::vector<IssuePage> &pages)
{
    // A refresh that finds the same pages leaves the list, and where it is scrolled, alone.
    if (pages == m_shownPages && m_pages->rowCount() == int(pages.size()))
        return;
    m_shownPages = pages;
    std::vector<QStringList> rows;
    rows.reserve(pages.size());
    for (const IssuePage &page : pages)
        rows.push_back({page.url, page.detail});
    m_pages->setRows(std::move(rows));
}

} // namespace pw
