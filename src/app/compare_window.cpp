/*
 * Runs a comparison between an earlier project and a copy of the open one, and shows what changed.
 * CompareWithProject checks that a project is open, asks for the older file and saves the open
 * project into a temporary directory. It then hands both paths and that directory to a new
 * CompareWindow. The window starts CompareProjects on a background job with a shared cancel flag.
 * showResult fills the per-kind counts, and selecting a kind line calls showKind, which fills the
 * right list from the stored rows. Export writes all rows, whatever kind is shown.
 */
#include "compare_window.h"

#include "compare/project_compare.h"
#include "desktop.h"
#include "export/export_file.h"
#include "models/detail_rows_model.h"
#include "report_list.h"
#include "store/project_store.h"
#include "ui_text.h"
#include "version.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace pw
{

namespace
{

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Plain text keeps file names from being read as markup, and the Ignored width stops a long
    // path from widening the window.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

} // namespace

CompareWindow::CompareWindow(const QString &oldFile, const QString &newFile,
                             std::unique_ptr<QTemporaryDir> snapshot, Desktop &desktop,
                             QWidget *parent)
    : QWidget(parent, Qt::Window), m_desktop(desktop), m_snapshot(std::move(snapshot))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(T("Compare With Project"));
    resize(900, 560);

    auto *column = new QVBoxLayout(this);
    auto *caption = new QLabel(T("Old project:"), this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    column->addWidget(caption);
    column->addWidget(plainLabel(oldFile, this));
    m_status = plainLabel(T("Comparing..."), this);
    m_status->setWordWrap(true);
    column->addWidget(m_status);

    auto *split = new QSplitter(Qt::Horizontal, this);
    m_kinds = new ReportList(split);
    m_kindRows = new DetailRowsModel({"Change", "Count"}, this);
    m_kinds->setModelWithWidths(m_kindRows, {60});
    m_list = new ReportList(split);
    m_rows = new DetailRowsModel({"URL", "Old", "New", "Detail"}, this);
    m_list->setModelWithWidths(m_rows, {110, 110, 200});
    split->addWidget(m_kinds);
    split->addWidget(m_list);
    split->setStretchFactor(1, 3);
    split->setSizes({280, 600});
    column->addWidget(split, 1);

    auto *buttons = new QHBoxLayout;
    m_export = new QPushButton(T("Export to File..."), this);
    m_export->setEnabled(false);
    buttons->addStretch(1);
    buttons->addWidget(m_export);
    column->addLayout(buttons);

    connect(m_export, &QPushButton::clicked, this, &CompareWindow::exportCsv);
    connect(m_kinds->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Rows at or past kCompareKindCount are ignored before the row is cast to a kind.
                if (current.isValid() && current.row() < kCompareKindCount)
                    showKind(CompareKind(current.row()));
            });
    // Closing with Esc deletes the window through WA_DeleteOnClose, which runs the destructor.
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);

    setCursor(Qt::BusyCursor);
    m_job = BackgroundJob::run(
        this,
        [oldFile, newFile, cancel = &m_cancel] {
            // The three results travel as one tuple because the callback receives a single value.
            std::tuple<bool, QString, CompareResult> out;
            auto &[ok, error, result] = out;
            ok = CompareProjects(oldFile, newFile, &result, &error, cancel);
            return out;
        },
        [this](std::tuple<bool, QString, CompareResult> out) {
            auto &[ok, error, result] = out;
            showResult(ok, error, std::move(result));
        });
}

CompareWindow::~CompareWindow()
{
    // The comparison reads the copy of the project, which goes with this window.
    m_cancel.store(true);
    // The flag is set before the wait, so a comparison that checks it can stop early rather than
    // run to the end.
    m_job.cancelAndWait();
}

QString CompareWindow::errorText() const
{
    // Only showResult's success path enables export, so a finished job with export still disabled
    // means the status label holds the error.
    return loaded() && !m_export->isEnabled() ? m_status->text() : QString();
}

void CompareWindow::showResult(bool ok, const QString &error, CompareResult result)
{
    unsetCursor();
    // On failure the lists stay empty and export stays disabled.
    if (!ok) {
        m_status->setText(error);
        return;
    }
    m_result = std::move(result);
    std::vector<QStringList> kinds;
    for (int k = 0; k < kCompareKindCount; ++k)
        kinds.push_back(
            {T(CompareKindCaption(CompareKind(k))), QString::number(m_result.counts[size_t(k)])});
    m_kindRows->setRows(std::move(kinds));
    m_status->hide();
    m_export->setEnabled(true);
    // The first kind with a change, else the first.
    int first = 0;
    // For counts 0, 0, 5, ... the search stops at kind 2; if every count is zero it falls back to
    // kind 0.
    while (first < kCompareKindCount && m_result.counts[size_t(first)] == 0)
        ++first;
    showKind(CompareKind(first < kCompareKindCount ? first : 0));
}

void CompareWindow::showKind(CompareKind kind)
{
    std::vector<QStringList> rows;
    for (const CompareRow &row : m_result.rows) {
        if (row.kind == kind)
            rows.push_back({row.url, row.oldValue, row.newValue, row.detail});
    }
    m_rows->setRows(std::move(rows));
    // Selecting the row fires currentRowChanged, which calls showKind again; this check ends that
    // second call without a third.
    if (m_kinds->selectedRow() != int(kind))
        m_kinds->selectRow(int(kind));
}

void CompareWindow::exportCsv()
{
    FileDialogRequest request;
    request.filters = QStringLiteral("CSV File (*.csv)");
    request.defaultExtension = QStringLiteral("csv");
    const QString file =
        WithDefaultExtension(m_desktop.chooseFile(this, request), request.defaultExtension);
    // An empty file name writes nothing.
    if (file.isEmpty())
        return;
    QString error;
    // The CSV separator follows the default locale's list separator.
    if (!WriteExportFile(file, CompareCsvBytes(m_result.rows, ListSeparatorFor(QLocale())), &error))
        m_desktop.message(this, MessageIcon::Error, T("Error"), FileFailureText(file, error));
}

CompareWindow *CompareWithProject(ProjectStore &store, Desktop &desktop, QWidget *mainWindow)
{
    if (!store.isOpen()) {
        desktop.message(mainWindow, MessageIcon::Information, productName(),
                        T("There is no project to compare. Crawl a website or load a project "
                          "first."));
        return nullptr;
    }
    FileDialogRequest request;
    request.caption = T("Compare With Project");
    request.save = false;
    request.filters = QStringLiteral("Project File (*.db)");
    request.defaultExtension = QStringLiteral("db");
    const QString oldFile = desktop.chooseFile(mainWindow, request);
    if (oldFile.isEmpty())
        return nullptr;
    auto snapshot = std::make_unique<QTemporaryDir>();
    const QString current = snapshot->filePath(QStringLiteral("project.db"));
    // The directory's error is read first so a failed creation reports it; otherwise saveProjectAs
    // replaces it with its own error.
    QString error = snapshot->errorString();
    if (!snapshot->isValid() || !store.saveProjectAs(current, &error)) {
        desktop.message(mainWindow, MessageIcon::Error, T("Error"), error);
        return nullptr;
    }
    // The window takes the temporary directory, so the copy lasts as long as the window does. The
    // window's Qt::Window flag makes it a separate top-level window over the main one.
    auto *window = new CompareWindow(oldFile, current, std::move(snapshot), desktop, mainWindow);
    // Without a main window the primary screen is used, and the window is centred in its available
    // area.
    const QScreen *screen = mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen();
    window->move(screen->availableGeometry().center() - window->rect().center());
    window->show();
    return window;
}

} // namespace pw
