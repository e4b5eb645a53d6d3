#pragma once

#include "audit/issue_overview.h"

#include <QAbstractTableModel>
#include <memory>

namespace pw
{

// The issues overview of the audit tab: per kind of audit message its severity, its name and
// how many messages it has, in the overview's order.
class IssuesModel : public QAbstractTableModel
{
    Q_OBJECT

  public:
    enum Column { SeverityColumn, IssueColumn, CountColumn, ColumnCount };

    explicit IssuesModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void setRows(IssueRows rows);
    const IssueRows &rows() const { return *m_rows; }
    // The same rows, for work on another thread: they stay as they are while it holds them.
    std::shared_ptr<const IssueRows> sharedRows() const { return m_rows; }
    // The row of that kind, or -1.
    int rowOf(AuditKind kind) const;

  private:
    std::shared_ptr<const IssueRows> m_rows = std::make_shared<const IssueRows>();
};

} // namespace pw
