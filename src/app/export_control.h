#pragma once

#include "export/export_kind.h"
#include "threads/background_job.h"

#include <QChar>
#include <QObject>
#include <QPointer>
#include <memory>

namespace pw
{

struct FileDialogRequest;
class CrawlSession;
class Desktop;
class ResultTabs;
struct ReportOptions;
class UrlRow;

// The export buttons of the result tabs and File > Export To File: the shared save dialog, then
// the core's exporters, which build the file's bytes from the lists as they stand; building runs
// off the GUI thread, since the per-page table and the "with URLs" exports query the store
// once per row. Meanwhile the busy cursor shows, the window keeps painting and the user's input
// is swallowed, so nothing the build reads changes under it; one export at a time.
class ExportControl : public QObject
{
    Q_OBJECT

  public:
    // What the exports read and where they ask and tell the user.
    struct Parts {
        QWidget *window = nullptr;
        Desktop *desktop = nullptr;
        CrawlSession *session = nullptr; // the last refresh and the store
        ResultTabs *tabs = nullptr;      // the selected link of Export Backlinks
        UrlRow *urlRow = nullptr;        // the report's start URL
    };

    ExportControl(Parts parts, QChar separator, QObject *parent = nullptr);
    ~ExportControl() override;

    void run(ExportKind kind);
    // "Export" of the report settings window (its dialogs and messages go over dialogParent):
    // the save dialog proposing "report.pdf", then the report with these options and the
    // sections the parameter text names, opened in the viewer once written. When no viewer
    // starts, a message says where the file is.
    void exportReport(QWidget *dialogParent, const ReportOptions &options,
                      const QString &parameter);
    QChar separator() const { return m_separator; }
    // From the choice of the file until the export is written (or given up).
    bool isBusy() const { return m_busy; }
    // Waits for a build under way; nothing is written after it (closing the window).
    void shutDown();

  Q_SIGNALS:
    // An export wrote its file (or chose to write nothing).
    void finished(pw::ExportKind kind, const QString &fileName);
    void reportWritten(const QString &fileName);

  private:
    QString chooseFile(ExportKind kind);
    // Runs work on the pool with the busy cursor and the input swallowed, then done(result)
    // here, unless the window closes first.
    template <typename Work, typename Done> void runOffThread(Work work, Done done);
    void setBusy(bool busy);
    void write(ExportKind kind, const QString &fileName, const ExportOutcome &outcome);
    void reportDone(QWidget *dialogParent, const QString &fileName, bool written,
                    const QString &error);
    QString selectedLink() const;

    Parts m_parts;
    QChar m_separator;
    bool m_busy = false;
    BackgroundJob m_job;
    std::unique_ptr<QObject> m_inputBlock; // installed on the application while busy
};

// The save dialog of an export: XML/HTML for the sitemap, CSV/Text for the lists, both with
// their default extension.
FileDialogRequest ExportDialogRequest(ExportKind kind);
// The save dialog of the report: "report.pdf" proposed, PDF files only.
FileDialogRequest ReportDialogRequest();

} // namespace pw
