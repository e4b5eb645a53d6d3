#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace pw
{

// The right-hand pane of a list tab: a bold heading (the selected entry) over a list of the
// pages behind it.
class EntryPane : public QWidget
{
    Q_OBJECT

  public:
    // Column titles in English.
    EntryPane(const QStringList &columns, QWidget *parent = nullptr);

    QLabel *heading() const { return m_heading; }
    QTreeWidget *list() const { return m_list; }
    // Empties the heading and the list.
    void clear();
    // Where buttons below the list go.
    void addButton(QPushButton *button);

  private:
    QLabel *m_heading = nullptr;
    QTreeWidget *m_list = nullptr;
};

// The pane of the "Internal URLs" tab: title, META description, H1 and H2 of a page.
class PagePane : public QWidget
{
    Q_OBJECT

  public:
    explicit PagePane(QWidget *parent = nullptr);
    void clear();

  private:
    QPlainTextEdit *m_title = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QPlainTextEdit *m_h1 = nullptr;
    QPlainTextEdit *m_h2 = nullptr;
};

} // namespace pw
