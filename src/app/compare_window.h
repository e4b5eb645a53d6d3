#pragma once

#include "compare/compare_result.h"
#include "threads/background_job.h"

#include <QWidget>
#include <atomic>
#include <memory>

class QLabel;
class QPushButton;
class QTemporaryDir;

namespace pw
{

class Desktop;
class DetailRowsModel;
class ProjectStore;
class ReportList;

// "Compare With Project": what changed between an earlier project and the open one. The left
// list has a line per kind of change with its count, the right one the rows behind the kind
// selected; "Export to File..." writes every row as CSV. The comparison runs off the GUI thread
// on a copy of the open project taken when the window opened, so the window holds its result
// whatever the main window does next; the copy goes with the window.
class CompareWindow : public QWidget
{
    Q_OBJECT

  public:
    CompareWindow(const QString &oldFile, const QString &newFile,
                  std::unique_ptr<QTemporaryDir> snapshot, Desktop &desktop,
                  QWidget *parent = nullptr);
    ~CompareWindow() override;

    ReportList *kindList() const { return m_kinds; }
    DetailRowsModel *kindRows() const { return m_kindRows; }
    ReportList *rowList() const { return m_list; }
    DetailRowsModel *rows() const { return m_rows; }
    QPushButton *exportButton() const { return m_export; }
    // The comparison has ended (its result shown, or its error).
    bool loaded() const { return !m_job.pending(); }
    QString errorText() const;
    const CompareResult &result() const { return m_result; }

    // Shows the rows of one kind and selects its line.
    void showKind(CompareKind kind);
    // Asks for a file name and writes every row to it as CSV.
    void exportCsv();

  private:
    void showResult(bool ok, const QString &error, CompareResult result);

    Desktop &m_desktop;
    std::unique_ptr<QTemporaryDir> m_snapshot;
    std::atomic<bool> m_cancel{false};
    CompareResult m_result;
    ReportList *m_kinds = nullptr;
    DetailRowsModel *m_kindRows = nullptr;
    ReportList *m_list = nullptr;
    DetailRowsModel *m_rows = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_export = nullptr;
    BackgroundJob m_job;
};

// File > Compare With Project...: asks for the earlier project, copies the open one (as Save
// Project As does, so a running crawl's rows so far are in it) and opens the window over the
// main window. Says so in a message when there is nothing to compare or the copy fails.
CompareWindow *CompareWithProject(ProjectStore &store, Desktop &desktop, QWidget *mainWindow);

} // namespace pw
