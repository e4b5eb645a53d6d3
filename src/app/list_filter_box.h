#pragma once

#include "results/row_order.h"

#include <QTimer>
#include <QWidget>

class QComboBox;
class QLineEdit;

namespace pw
{

// The filter above a result list: a text box (rows whose text contains it) and, for lists with
// status codes, a status class. Typing settles for a moment before the list is filtered, so a
// long list is not filtered once per key.
class ListFilterBox : public QWidget
{
    Q_OBJECT

  public:
    ListFilterBox(bool withStatus, QWidget *parent = nullptr);

    RowFilter filter() const;
    QLineEdit *textBox() const { return m_text; }
    // Null for a list without status codes.
    QComboBox *statusBox() const { return m_status; }

  Q_SIGNALS:
    void filterChanged(const RowFilter &filter);

  private:
    QLineEdit *m_text;
    QComboBox *m_status = nullptr;
    QTimer m_settle;
};

} // namespace pw
