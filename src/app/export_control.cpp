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
#include "settings/settings.h"
#include "translation/translation.h"
#include "ui_text.h"
#include "url_row.h"
#include "window_parts.h"

#include <QApplication>
#include <QEventLoop>
#include <QThread>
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

} // namespace

FileDialogRequest ExportDialogRequest(ExportKind kind)
{
    FileDialogRequest request;
    request.save = true;
    if (kind == ExportKind::Sitemap) {
        request.filters = QStringLiteral("XML File (*.xml);;HTML File (*.html)");
        request.defaultExtension = QStringLiteral("xml");
    } else {
        request.filters = QStringLiteral("CSV File (*.csv);;Text File (*.txt)");
        request.defaultExtension = QStringLiteral("csv");
    }
    return request;
}

ExportControl::ExportControl(WindowParts &parts, QChar separator, QObject *parent)
    : QObject(parent), m_parts(parts), m_separator(separator)
{
}

QString ExportControl::chooseFile(ExportKind kind)
{
    const FileDialogRequest request = ExportDialogRequest(kind);
    const QString name = m_parts.desktop->chooseFile(m_parts.window, request);
    return WithDefaultExtension(name, request.defaultExtension);
}

void ExportControl::run(ExportKind kind)
{
    if (m_busy)
        return;
    ExportRequest request{kind, {}};
    if (kind == ExportKind::Backlinks) {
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
    const ExportOutcome outcome = build(request, fileName);
    if (!choosesFileFirst(kind)) {
        fileName = chooseFile(kind);
        if (fileName.isEmpty())
            return;
    }
    write(kind, fileName, outcome);
}

ExportOutcome ExportControl::build(const ExportRequest &request, const QString &fileName)
{
    // The "with URLs" exports always write CSV, whatever name is chosen after them.
    const QString buildName = fileName.isEmpty() ? QStringLiteral("export.csv") : fileName;
    const QChar separator = m_separator;
    ExportOutcome outcome;
    CrawlSession &session = *m_parts.session;
    runOffThread([&] { outcome = session.buildExport(request, buildName, separator); });
    return outcome;
}

void ExportControl::runOffThread(const std::function<void()> &work)
{
    m_busy = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QThread *worker = QThread::create(work);
    QEventLoop wait;
    connect(worker, &QThread::finished, &wait, &QEventLoop::quit);
    worker->start();
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    delete worker;
    QApplication::restoreOverrideCursor();
    m_busy = false;
}

void ExportControl::exportReport()
{
    if (m_busy)
        return;
    FileDialogRequest request;
    request.filters = T("PDF File (*.pdf)");
    request.defaultExtension = QStringLiteral("pdf");
    const QString fileName =
        WithDefaultExtension(m_parts.desktop->chooseFile(m_parts.window, request), "pdf");
    if (fileName.isEmpty())
        return;
    const CrawlSession &session = *m_parts.session;
    const ReportData data = TranslatedReportData(
        m_parts.urlRow->urlText(), session.lastRefresh().results,
        session.auditLines(session.crawlCompleted(), TranslateText(NoIssuesText())));
    const ReportOptions options = ReadReportOptions(*m_parts.settings);
    bool written = false;
    QString error;
    runOffThread(
        [&] { written = ExportPdfReport(fileName, data, options, BothReportSections(), &error); });
    if (!written) {
        m_parts.desktop->message(m_parts.window, MessageIcon::Error, T("Error"), error);
        return;
    }
    m_parts.desktop->openUrl(QUrl::fromLocalFile(fileName));
    Q_EMIT reportWritten(fileName);
}

void ExportControl::write(ExportKind kind, const QString &fileName, const ExportOutcome &outcome)
{
    for (const QString &error : outcome.errors)
        m_parts.desktop->message(m_parts.window, MessageIcon::Information, T("Error"), error);
    if (outcome.bytes) {
        QString error;
        if (!WriteExportFile(fileName, *outcome.bytes, &error)) {
            m_parts.desktop->message(m_parts.window, MessageIcon::Error, T("Error"), error);
            return;
        }
    }
    Q_EMIT finished(kind, fileName);
}

QString ExportControl::selectedLink() const
{
    const int row = m_parts.tabs->list(ResultTab::Links)->selectedRow();
    return row < 0 ? QString() : m_parts.session->records().foundLinks.at(row).FPage;
}

} // namespace pw
