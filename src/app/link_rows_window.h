#pragma once

#include "threads/background_job.h"

#include <QStringList>
#include <QWidget>
#include <vector>

class QLabel;

namespace pw
{

class DetailRowsModel;
class ReportList;
class ProjectStore;
enum class DetailKind;

// The two info windows: the links of one page ("Links", opened by "Show Links...") and the
// occurrences of one anchor text ("Source URL List"). Each is a window of its own that holds a
// copy of its rows: it does not follow later changes of the project, and closing, loading or
// crawling in the main window changes nothing in it.
class LinkRowsWindow : public QWidget
{
    Q_OBJECT

  public:
    enum class Kind { PageLinks, AnchorSources };

    // Looks the rows up off the GUI thread; the window shows them when they arrive. A failed
    // look-up shows its error in the window and leaves the list empty.
    LinkRowsWindow(Kind kind, const QString &subject, ProjectStore &store,
                   QWidget *parent = nullptr);
    ~LinkRowsWindow() override;

    Kind kind() const { return m_kind; }
    QString subject() const { return m_subject; }
    ReportList *list() const { return m_list; }
    DetailRowsModel *rows() const { return m_rows; }
    // The look-up has ended (rows shown, or its error).
    bool loaded() const { return !m_lookup.pending(); }
    QString errorText() const;

  private:
    void showRows(bool ok, const QString &error, std::vector<QStringList> rows);
    QString selectedText(int column) const;

    Kind m_kind;
    QString m_subject;
    ReportList *m_list = nullptr;
    DetailRowsModel *m_rows = nullptr;
    QLabel *m_error = nullptr;
    BackgroundJob m_lookup;
};

} // namespace pw
