#pragma once

#include <QStringList>
#include <QWidget>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace pw
{

class DetailRowsModel;
class ReportList;
struct PageDetails;

// A pane that is filled by look-ups running off the GUI thread: each look-up takes a ticket,
// and only the result of the newest ticket is shown. Clearing the pane outdates every ticket,
// so a look-up that ends after a new crawl started shows nothing.
class LookupTarget
{
  public:
    int takeTicket() { return ++m_ticket; }
    bool isCurrent(int ticket) const { return ticket == m_ticket; }

  protected:
    void outdateTickets() { ++m_ticket; }

  private:
    int m_ticket = 0;
};

// The right-hand pane of a list tab: a bold heading (the selected entry) over a list of the
// pages behind it.
class EntryPane : public QWidget, public LookupTarget
{
    Q_OBJECT

  public:
    // Column titles in English.
    EntryPane(const QStringList &columns, QWidget *parent = nullptr);

    QLabel *heading() const { return m_heading; }
    ReportList *list() const { return m_list; }
    DetailRowsModel *rows() const { return m_rows; }
    // Shows an entry and the rows found for it.
    void setEntry(const QString &heading, std::vector<QStringList> rows);
    // Empties the heading and the list.
    void clear();
    // Where buttons below the list go.
    void addButton(QPushButton *button);
    // The text in that column of the selected row, or empty when none is selected.
    QString selectedText(int column) const;

  private:
    QLabel *m_heading = nullptr;
    ReportList *m_list = nullptr;
    DetailRowsModel *m_rows = nullptr;
};

// The pane of the "Internal URLs" tab: title, META description, H1 and H2 of a page.
class PagePane : public QWidget, public LookupTarget
{
    Q_OBJECT

  public:
    explicit PagePane(QWidget *parent = nullptr);
    void showPage(const PageDetails &page);
    void clear();

    QPlainTextEdit *titleBox() const { return m_title; }
    QPlainTextEdit *descriptionBox() const { return m_description; }
    QPlainTextEdit *h1Box() const { return m_h1; }
    QPlainTextEdit *h2Box() const { return m_h2; }
    QLabel *titleLength() const { return m_titleLength; }
    QLabel *descriptionLength() const { return m_descriptionLength; }
    QLabel *h1Count() const { return m_h1Count; }
    QLabel *h2Count() const { return m_h2Count; }

  private:
    QPlainTextEdit *m_title = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QPlainTextEdit *m_h1 = nullptr;
    QPlainTextEdit *m_h2 = nullptr;
    QLabel *m_titleLength = nullptr;
    QLabel *m_descriptionLength = nullptr;
    QLabel *m_h1Count = nullptr;
    QLabel *m_h2Count = nullptr;
};

} // namespace pw
