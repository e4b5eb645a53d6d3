#pragma once

#include "export/export_kind.h"

#include <QChar>
#include <QObject>
#include <functional>

namespace pw
{

struct FileDialogRequest;
struct WindowParts;

// The export buttons of the result tabs and File > Export To File: the shared save dialog, then
// the core's exporters, which build the file's bytes from the lists as they stand; building runs
// off the GUI thread, since the per-page table and the "with URLs" exports query the store
// once per row.
class ExportControl : public QObject
{
    Q_OBJECT

  public:
    ExportControl(WindowParts &parts, QChar separator, QObject *parent = nullptr);

    void run(ExportKind kind);
    // "Export Report to PDF...": the report with the stored header, footer and font, both
    // sections, opened in the viewer once written.
    void exportReport();
    QChar separator() const { return m_separator; }

  Q_SIGNALS:
    // An export wrote its file (or chose to write nothing).
    void finished(pw::ExportKind kind, const QString &fileName);
    void reportWritten(const QString &fileName);

  private:
    QString chooseFile(ExportKind kind);
    ExportOutcome build(const ExportRequest &request, const QString &fileName);
    // Runs work on a worker thread with the busy cursor; the window keeps painting meanwhile,
    // while user input waits, so nothing the work reads changes under it.
    void runOffThread(const std::function<void()> &work);
    void write(ExportKind kind, const QString &fileName, const ExportOutcome &outcome);
    QString selectedLink() const;

    WindowParts &m_parts;
    QChar m_separator;
    bool m_busy = false;
};

// The save dialog of an export: XML/HTML for the sitemap, CSV/Text for the lists, both with
// their default extension.
FileDialogRequest ExportDialogRequest(ExportKind kind);

} // namespace pw
