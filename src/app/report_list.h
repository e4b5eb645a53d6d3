#pragma once

#include <QList>
#include <QTableView>

namespace pw
{

class OrderedRowsModel;
struct RowFilter;

// A read-only report list: grid lines, whole-row selection, one row at a time, rows of one
// fixed height (so a million rows cost nothing to lay out). A click on a column's header sorts
// by it, ascending, then descending, then back in list order; a filter narrows the rows. The
// first column fills the width the others leave; the others get the given widths.
//
// Rows are numbered two ways: the list model's rows (records), and the rows as shown. The
// selection is given as a list model row.
class ReportList : public QTableView
{
    Q_OBJECT

  public:
    explicit ReportList(QWidget *parent = nullptr);

    // Sets the list model and the widths of the columns after the first.
    void setModelWithWidths(QAbstractItemModel *model, const QList<int> &otherWidths);
    QAbstractItemModel *listModel() const;
    OrderedRowsModel *rowOrder() const { return m_order; }
    // Whether a header click sorts (a list with a fixed order says no).
    void setSortable(bool sortable);
    void setFilter(const RowFilter &filter);

    // The list model row of the selection, or -1.
    int selectedRow() const;
    // The shown row of the selection, or -1.
    int selectedViewRow() const;
    // The shown index of a list model row's first cell; invalid when it is filtered out.
    QModelIndex viewIndex(int listRow) const;
    // Selects a shown row, scrolls it into view and focuses the list.
    void selectRow(int viewRow);

  protected:
    void resizeEvent(QResizeEvent *event) override;

  private:
    // Narrows the other columns, in proportion, so that the first keeps half of a narrow list;
    // their widths come back as the list widens. A column the user resized is left alone.
    void fitColumns();
    void headerClicked(int section);
    // Widens the columns after the first to their header and first rows, once rows arrive.
    void sizeColumnsToContent();

    OrderedRowsModel *m_order = nullptr;
    bool m_sortable = true;
    bool m_sizedToContent = false;

    QList<int> m_designWidths; // of the columns after the first
    bool m_userSized = false;
    bool m_fitting = false;
};

} // namespace pw
