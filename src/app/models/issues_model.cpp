/*
 * Table for the audit's issue overview: severity, issue name and count per row, drawn from a
 * shared immutable IssueRows list. setRows swaps in new rows inside a reset and frees the old ones
 * off the GUI thread. Because the rows are shared, a thread holding sharedRows() keeps its own
 * list. SeverityColor tints the severity column, and the count column is right-aligned.
 */
#include "models/issues_model.h"

#include "dispose.h"
#include "ui_text.h"

#include <QColor>

namespace pw
{

namespace
{

// Readable on the light list background; the words say the severity, the colour only helps to
// scan.
QColor SeverityColor(AuditSeverity severity)
{
    switch (severity) {
    case AuditSeverity::Error:
        return QColor(0xC0, 0x00, 0x00);
    case AuditSeverity::Warning:
        return QColor(0xA0, 0x52, 0x00);
    case AuditSeverity::Notice:
        return QColor(0x00, 0x00, 0x80);
    }
    // This is reached only for a severity outside the three cases and returns an invalid QColor.
    return {};
}

} // namespace

IssuesModel::IssuesModel(QObject *parent) : QAbstractTableModel(parent) {}

int IssuesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows->size());
}

int IssuesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant IssuesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const IssueRow &row = (*m_rows)[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        switch (index.column()) {
        case SeverityColumn:
            // Display and tooltip share the same text. The severity name is translated here, while
            // AuditIssueName's text is used as it comes.
            return TranslateText(SeverityName(row.severity));
        case IssueColumn:
            return AuditIssueName(row.kind);
        case CountColumn:
            return QString::number(row.count);
        }
        return {};
    case Qt::ForegroundRole:
        if (index.column() == SeverityColumn)
            return SeverityColor(row.severity);
        return {};
    case Qt::TextAlignmentRole:
        // The count is right-aligned so that numbers of different widths line up.
        if (index.column() == CountColumn)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant IssuesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case SeverityColumn:
        return T("Severity");
    case IssueColumn:
        return T("Issue");
    case CountColumn:
        return T("Count");
    }
    return {};
}

void IssuesModel::setRows(IssueRows rows)
{
    beginResetModel();
    std::shared_ptr<const IssueRows> old =
        std::exchange(m_rows, std::make_shared<const IssueRows>(std::move(rows)));
    endResetModel();
    // The pages of a million-page audit: freeing them here held the window up for 100-300 ms.
    DisposeOffThread(std::move(old));
}

int IssuesModel::rowOf(AuditKind kind) const
{
    // A linear search over the rows; the first row of that kind wins.
    for (size_t i = 0; i < m_rows->size(); ++i) {
        if ((*m_rows)[i].kind == kind)
            return int(i);
    }
    return -1;
}

} // namespace pw
