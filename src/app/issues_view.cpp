/*
 * Builds a splitter with the issue-kind list on one side and the selected kind's pages on the
 * other. Each selection change raises a ticket and starts a BackgroundJob. The job builds the
 * pages from a snapshot of the rows, either from the row itself or through the page lookup, and
 * turns them into list rows. Only a result whose ticket is still current reaches the pages list;
 * older results are disposed off the GUI thread. setRows keeps the selected kind across a refresh
 * by looking up its new row.
 */
#include "issues_view.h"

#include "dispose.h"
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
    // Extra width is split 3:2, so the issues list gets three fifths of any growth.
    setStretchFactor(0, 3);
    setStretchFactor(1, 2);
    setChildrenCollapsible(false);

    // Every selection change, including the clearing caused by a model reset, goes through
    // showSelected.
    connect(m_issuesList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { showSelected(); });
}

IssuesView::~IssuesView()
{
    // Any job still running is cancelled and waited for before the models and lists are destroyed.
    shutDown();
}

void IssuesView::setRows(IssueRows rows)
{
    // The kind is saved first because the reset below loses it. If the kind is absent from the new
    // rows, rowOf gives a negative row, and showSelected then clears the pages.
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
    // Height is the header, plus twelve default rows, plus the frame on both sides. For example, a
    // header of 24, rows of 30 and a frame of 1 give 24 + 360 + 2 = 386. This can only raise the
    // splitter's own hint, never lower it.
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
    // Raising the ticket makes any result that is delivered later be dropped rather than shown.
    ++m_ticket;
    for (BackgroundJob &job : m_jobs)
        job.cancelAndWait();
    m_jobs.clear();
}

// What a selection shows, gathered on the pool.
struct IssuesView::PagesToShow {
    Pages pages;
    bool same = false; // the pages shown already: the list, and where it is scrolled, stay
    std::vector<QStringList> rows;
    bool ok = true;
    QString error;
};

void IssuesView::showSelected()
{
    const int row = m_issuesList->selectedRow();
    // Each selection, even an empty one, raises the ticket, so a job started for an earlier row
    // can no longer show its pages.
    const int ticket = ++m_ticket; // outdates a selection still being gathered
    if (row < 0) {
        m_shownKind.reset();
        showPages(nullptr, {});
        return;
    }
    m_shownKind = m_issues->rows()[size_t(row)].kind;
    // Finished jobs are pruned, so m_jobs holds only the new job and outdated jobs that are still
    // running.
    std::erase_if(m_jobs, [](const BackgroundJob &job) { return !job.pending(); });
    m_jobs.push_back(BackgroundJob::run(
        this,
        [lookup = m_lookup, rows = m_issues->sharedRows(), index = size_t(row),
         shown = m_shownPages]() mutable {
            // The job reads its own handle on the rows, so a setRows during the job does not
            // change the row it indexes.
            const IssueRow &issue = (*rows)[index];
            PagesToShow out;
            // A row without shared texts, or a view without a lookup, shows the pages carried in
            // the row. Otherwise the lookup runs here on the pool thread, and its ok flag and
            // error are passed on.
            if (issue.sharedTexts.isEmpty() || !lookup) {
                out.pages = std::make_shared<const std::vector<IssuePage>>(issue.pages);
            } else {
                IssuePagesFound found = lookup(issue);
                out.ok = found.ok;
                out.error = found.error;
                out.pages = std::make_shared<const std::vector<IssuePage>>(std::move(found.pages));
            }
            // The comparison is by value, element by element. When it matches, no list rows are
            // built.
            out.same = shown && *shown == *out.pages;
            if (!out.same) {
                out.rows.reserve(out.pages->size());
                for (const IssuePage &page : *out.pages)
                    out.rows.push_back({page.url, page.detail});
            }
            // Whatever is last held here is freed here, not on the window's thread.
            rows.reset();
            shown.reset();
            return out;
        },
        [this, ticket](PagesToShow out) {
            // A stale result shows nothing and emits no error.
            if (ticket != m_ticket) {
                DisposeOffThread(std::move(out));
                return;
            }
            if (!out.same)
                showPages(std::move(out.pages), std::move(out.rows));
            // The error is emitted after any pages the lookup did return have been shown.
            if (!out.ok)
                Q_EMIT lookupFailed(out.error);
        }));
}

void IssuesView::showPages(Pages pages, std::vector<QStringList> rows)
{
    // The replaced pages, and whatever setRows hands back, go to DisposeOffThread rather than
    // being freed here.
    DisposeOffThread(std::exchange(m_shownPages, std::move(pages)));
    DisposeOffThread(m_pages->setRows(std::move(rows)));
}

} // namespace pw
