/*
 * Builds a stand-alone window for one of two link lookups: a page's links or an anchor text's
 * sources. Caption, size, columns and lookup kind come from LayoutOf. The constructor starts a
 * BackgroundJob that queries the store. showRows then fills the model, or reveals the error label.
 * Copy menu items read the selected row's cell, at column indices that depend on the kind.
 */
#include "link_rows_window.h"

#include "copy_menus.h"
#include "lookup/detail_lookup.h"
#include "models/detail_rows_model.h"
#include "report_list.h"
#include "ui_text.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

namespace pw
{

namespace
{

// Everything that differs between the two kinds: the window title, the caption above the subject,
// the initial size, the column headers and which detail lookup to run.
struct WindowLayout {
    const char *caption;
    const char *subjectCaption;
    QSize size;
    QStringList columns;
    DetailKind lookup;
};

WindowLayout LayoutOf(LinkRowsWindow::Kind kind)
{
    // Any kind other than PageLinks gets the anchor-sources layout.
    if (kind == LinkRowsWindow::Kind::PageLinks)
        return {"Links",
                "Internal URL:",
                {734, 511},
                {"Link", "Anchor Text", "Type", "Follow"},
                DetailKind::PageLinks};
    return {"Source URL List",
            "Anchor Text:",
            {793, 511},
            {"Source URL", "Link", "Type", "Follow", "Anchor Text"},
            DetailKind::AnchorLinks};
}

} // namespace

LinkRowsWindow::LinkRowsWindow(Kind kind, const QString &subject, ProjectStore &store,
                               QWidget *parent)
    : QWidget(parent, Qt::Window), m_kind(kind), m_subject(subject)
{
    const WindowLayout layout = LayoutOf(kind);
    // Closing, including by Esc, deletes the window, so the destructor's wait runs then.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(T(layout.caption));
    resize(layout.size);
    // The window is centred on the primary screen when one exists; otherwise it stays where the
    // window system puts it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto *column = new QVBoxLayout(this);
    auto *caption = new QLabel(T(layout.subjectCaption), this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    auto *subjectLabel = new QLabel(subject, this);
    subjectLabel->setTextFormat(Qt::PlainText);
    subjectLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // An ignored horizontal policy keeps a long subject from widening the window.
    subjectLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_error = new QLabel(this);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    // The error label stays hidden until a look-up fails.
    m_error->hide();
    m_list = new ReportList(this);
    m_rows = new DetailRowsModel(layout.columns, this);
    // One width of 110 is given to every column but the last; with the four PageLinks columns that
    // is three widths.
    m_list->setModelWithWidths(m_rows, QList<int>(layout.columns.size() - 1, 110));
    // Every column sized to its content (the first no longer takes all the width left).
    m_list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    m_list->horizontalHeader()->setStretchLastSection(true);
    column->addWidget(caption);
    column->addWidget(subjectLabel);
    column->addWidget(m_error);
    column->addWidget(m_list, 1);

    std::vector<CopyItem> items;
    if (kind == Kind::AnchorSources)
        items.push_back({"Copy Source URL", [this] { return selectedText(0); }});
    // These indices follow the column lists in LayoutOf: Link is column 0 or 1, and Anchor Text is
    // column 1 or 4.
    const int link = kind == Kind::PageLinks ? 0 : 1;
    const int anchor = kind == Kind::PageLinks ? 1 : 4;
    items.push_back({"Copy Link", [this, link] { return selectedText(link); }});
    items.push_back({"Copy Anchor Text", [this, anchor] { return selectedText(anchor); }});
    AddCopyMenu(m_list, items);
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);

    // The busy cursor stays until showRows unsets it, on success or failure.
    setCursor(Qt::BusyCursor);
    m_lookup = BackgroundJob::run(
        this,
        [&store, kind = layout.lookup, subject] { return LookUpDetail(store, kind, subject); },
        [this](DetailRows found) { showRows(found.ok, found.error, std::move(found.rows)); });
}

LinkRowsWindow::~LinkRowsWindow()
{
    // The look-up reads the main window's store: it must end before this window goes.
    m_lookup.cancelAndWait();
}

void LinkRowsWindow::showRows(bool ok, const QString &error, std::vector<QStringList> rows)
{
    unsetCursor();
    if (!ok) {
        // On failure the model is never filled, so the list stays empty.
        m_error->setText(QStringLiteral("Exception raised with message: ") + error);
        m_error->show();
        return;
    }
    m_rows->setRows(std::move(rows));
    m_list->resizeColumnsToContents();
    // A long URL may not push the other columns out of sight.
    const int widest = std::max(120, m_list->viewport()->width() / 3);
    for (int column = 0; column < m_rows->columnCount(); ++column)
        m_list->setColumnWidth(column, std::min(m_list->columnWidth(column), widest));
}

QString LinkRowsWindow::errorText() const
{
    // This gives an empty string until an error text has been set.
    return m_error->isVisible() || !m_error->text().isEmpty() ? m_error->text() : QString();
}

QString LinkRowsWindow::selectedText(int column) const
{
    return m_rows->text(m_list->selectedRow(), column);
}

} // namespace pw
