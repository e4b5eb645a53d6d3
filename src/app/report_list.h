#pragma once

#include <QList>
#include <QTableView>

namespace pw
{

// A read-only report list: grid lines, whole-row selection, one row at a time, rows of one
// fixed height (so a million rows cost nothing to lay out), no sorting. The first column fills
// the width the others leave; the others get the given widths.
class ReportList : public QTableView
{
    Q_OBJECT

  public:
    explicit ReportList(QWidget *parent = nullptr);

    // Sets the model and the widths of the columns after the first.
    void setModelWithWidths(QAbstractItemModel *model, const QList<int> &otherWidths);
    // The selected row, or -1.
    int selectedRow() const;
    // Selects a row, scrolls it into view and focuses the list.
    void selectRow(int row);

  protected:
    void resizeEvent(QResizeEvent *event) override;

  private:
    // Narrows the other columns, in proportion, so that the first keeps half of a narrow list;
    // their widths come back as the list widens. A column the user resized is left alone.
    void fitColumns();

    QList<int> m_designWidths; // of the columns after the first
    bool m_userSized = false;
    bool m_fitting = false;
};

} // namespace pw
