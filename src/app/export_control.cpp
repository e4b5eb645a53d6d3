/*
 * Runs the data exports and the PDF report off the GUI thread and writes their results. run asks
 * for a file name, either first or, for the two "with URLs" kinds, after the build. It then has
 * the session build the bytes in a background job, writes them and reports errors. While a job
 * runs, setBusy shows the wait cursor and an application-wide event filter swallows input, and run
 * and exportReport refuse a second job. shutDown cancels and waits for the job and lifts the
 * block.
 */
#include "export_control.h"

#include "audit/audit_rules.h"
#include "audit_pane.h"
#include "desktop.h"
#include "export/export_file.h"
#include "models/grouped_list_model.h"
#include "models/summary_model.h"
#include "refresh_controller.h"
#include "report_content.h"
#include "report_list.h"
#include "report_settings.h"
#include "result_tabs.h"
#include "session/crawl_session.h"
#include "translation/translation.h"
#include "ui_text.h"
#include "url_row.h"
#include "version.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QUrl>

namespace pw
{

namespace
{

bool choosesFileFirst(ExportKind kind)
{
    // The "with URLs" exports gather their lines before they ask for the file.
    return kind != ExportKind::TitlesWithUrls && kind != ExportKind::DescriptionsWithUrls;
}

// Swallows the user's input to every window while installed on the application.
class InputBlock : public QObject
{
  public:
    // Paint, resize, timer and other events pass, so windows keep redrawing while input is
    // dropped.
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Drop:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

FileDialogRequest ExportDialogRequest(ExportKind kind)
{
    FileDialogRequest request;
    request.save = true;
    // Sitemaps choose between XML and HTML; every other kind offers CSV or text, defaulting to
    // CSV.
    if (kind == ExportKind::Sitemap) {
        request.filters = QStringLiteral("XML File (*.xml);;HTML File (*.html)");
        request.defaultExtension = QStringLiteral("xml");
    } else {
        request.filters = QStringLiteral("CSV File (*.csv);;Text File (*.txt)");
        request.defaultExtension = QStringLiteral("csv");
    }
    return request;
}

ExportControl::ExportControl(Parts parts, QChar separator, QObject *parent)
    : QObject(parent), m_parts(std::move(parts)), m_separator(separator)
{
}

ExportControl::~ExportControl()
{
    shutDown();
}

void ExportControl::shutDown()
{
    m_job.cancelAndWait();
    setBusy(false);
}

void ExportControl::setBusy(bool busy)
{
    // Repeated calls do nothing, so override cursors are pushed and popped in pairs: shutDown
    // after a finished job restores nothing.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_inputBlock = std::make_unique<InputBlock>();
        qApp->installEventFilter(m_inputBlock.get());
    } else {
        m_inputBlock.reset(); // removes its filter
        QApplication::restoreOverrideCursor();
    }
}

template <typename Work, typename Done> void ExportControl::runOffThread(Work work, Done done)
{
    setBusy(true);
    // Assigning replaces the previous job handle; run and exportReport only reach this point when
    // not busy.
    m_job = BackgroundJob::run(this, std::move(work),
                               [this, done = std::move(done)](auto &&...result) mutable {
                                   setBusy(false);
                                   done(std::forward<decltype(result)>(result)...);
                               });
}

QString ExportControl::chooseFile(ExportKind kind)
{
    const FileDialogRequest request = ExportDialogRequest(kind);
    const QString name = m_parts.desktop->chooseFile(m_parts.window, request);
    // A cancelled dialog stays empty, since WithDefaultExtension leaves an empty name as it is.
    return WithDefaultExtension(name, request.defaultExtension);
}

void ExportControl::run(ExportKind kind)
{
    // Input is blocked while busy, but calls from code can still arrive; they are ignored.
    if (m_busy)
        return;
    ExportRequest request{kind, {}};
    if (kind == ExportKind::Backlinks) {
        // A backlinks export is for the selected found link; without a selection nothing happens.
        request.link = selectedLink();
        if (request.link.isEmpty())
            return;
    }
    QString fileName;
    if (choosesFileFirst(kind)) {
        fileName = chooseFile(kind);
        if (fileName.isEmpty())
            return;
    }
    // The "with URLs" exports always write CSV, whatever name is chosen after them.
    const QString buildName = fileName.isEmpty() ? QStringLiteral("export.csv") : fileName;
    runOffThread(
        [session = m_parts.session, request, buildName, separator = m_separator] {
            return session->buildExport(request, buildName, separator);
        },
        [this, kind, fileName](const ExportOutcome &outcome) {
            // For the "with URLs" kinds the name is asked only now, and cancelling drops the built
            // bytes.
            QString target = fileName;
            if (!choosesFileFirst(kind)) {
                target = chooseFile(kind);
                if (target.isEmpty())
                    return;
            }
            write(kind, target, outcome);
        });
}

FileDialogRequest ReportDialogRequest()
{
    FileDialogRequest request;
    request.filters = T("PDF File (*.pdf)");
    request.defaultExtension = QStringLiteral("pdf");
    request.fileName = QStringLiteral("report.pdf");
    return request;
}

void ExportControl::exportReport(QWidget *dialogParent, const ReportOptions &options,
                                 const QString &parameter)
{
    if (m_busy)
        return;
    const FileDialogRequest request = ReportDialogRequest();
    const QString fileName = WithDefaultExtension(
        m_parts.desktop->chooseFile(dialogParent, request), request.defaultExtension);
    if (fileName.isEmpty())
        return;
    // The lists and panes as they stand now; a crawl that runs on changes none of it.
    const CrawlSession &session = *m_parts.session;
    // The report data is built on the GUI thread from the current URL text, refresh results and
    // audit lines, and the worker lambda captures its own copy.
    const ReportData data = TranslatedReportData(
        m_parts.urlRow->urlText(), session.lastRefresh().results,
        session.auditLines(session.crawlCompleted(), TranslateText(NoIssuesText())));
    struct Written {
        bool ok = false;
        QString error;
    };
    // The report window may close while the file is written; its messages then go over the
    // main window.
    QPointer<QWidget> parent = dialogParent;
    runOffThread(
        [fileName, data, options, parameter] {
            Written written;
            written.ok = ExportPdfReport(fileName, data, options, parameter, &written.error);
            return written;
        },
        [this, parent, fileName](const Written &written) {
            reportDone(parent ? parent.data() : m_parts.window, fileName, written.ok,
                       written.error);
        });
}

void ExportControl::reportDone(QWidget *dialogParent, const QString &fileName, bool written,
                               const QString &error)
{
    if (!written) {
        m_parts.desktop->message(dialogParent, MessageIcon::Error, T("Error"),
                                 FileFailureText(fileName, error));
        return;
    }
    // A written file is opened with the desktop's handler for its type. A failure to open it is
    // only information, and reportWritten still fires.
    if (!m_parts.desktop->openUrl(QUrl::fromLocalFile(fileName)))
        m_parts.desktop->message(
            dialogParent, MessageIcon::Information, productName(),
            TFormat("The report was written to %s, but no PDF viewer could be started.",
                    QDir::toNativeSeparators(fileName)));
    Q_EMIT reportWritten(fileName);
}

void ExportControl::write(ExportKind kind, const QString &fileName, const ExportOutcome &outcome)
{
    // Errors from the build are shown first, one box each, and they do not stop any bytes that
    // were built from being written.
    for (const QString &error : outcome.errors)
        m_parts.desktop->message(m_parts.window, MessageIcon::Information, T("Error"), error);
    // There are three outcomes: bytes written (finished is emitted), a failed write (an error box
    // and no signal), or no bytes with errors already shown, which still emits finished.
    if (outcome.bytes) {
        QString error;
        if (!WriteExportFile(fileName, *outcome.bytes, &error)) {
            m_parts.desktop->message(m_parts.window, MessageIcon::Error, T("Error"),
                                     FileFailureText(fileName, error));
            return;
        }
    } else if (outcome.errors.isEmpty()) {
        // Only a sitemap's file name can choose no form; the user is told, not left to think
        // it was written.
        m_parts.desktop->message(
            m_parts.window, MessageIcon::Warning, T("Warning"),
            TFormat("Nothing was written to %s: a sitemap is written as .xml or .html.",
                    QDir::toNativeSeparators(fileName)));
        return;
    }
    Q_EMIT finished(kind, fileName);
}

QString ExportControl::selectedLink() const
{
    const int row = m_parts.tabs->list(ResultTab::Links)->selectedRow();
    // No selection gives an empty link, which makes run return before asking for a file.
    return row < 0 ? QString() : m_parts.session->records().foundLinks.at(row).FPage;
}

} // namespace pw
