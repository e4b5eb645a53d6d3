// The controls of the analyzer window's tabs.
#include "analyze/word_list.h"
#include "analyze_window.h"
#include "models/analyzer_list_models.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace pw
{

namespace
{

// Shared setup for the tabs' text boxes. The object name lets them be found by name, and wrap
// chooses between widget-width wrapping and one row per line with horizontal scrolling.
QPlainTextEdit *TextBox(QWidget *parent, const char *name, bool readOnly, bool wrap)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(QLatin1StringView(name));
    box->setReadOnly(readOnly);
    box->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    return box;
}

QLabel *CountLabel(QWidget *parent)
{
    // Each count reads "0" until a fetch fills it.
    auto *label = new QLabel(QStringLiteral("0"), parent);
    label->setMinimumWidth(50);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Rows are selected whole, one at a time, and cannot be edited; metaSelectionChanged reads only
// the first selected row.
QTableView *ReportList(QAbstractItemModel *model, QWidget *parent, const char *name)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QLatin1StringView(name));
    view->setModel(model);
    view->setShowGrid(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    // Fixed row heights: the view need not measure every row of a list of thousands.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row gets the font height plus 6 pixels.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    return view;
}

} // namespace

QWidget *TAnalyzeForm::buildAnalyzeTab()
{
    auto *page = new QWidget(m_tabs);
    auto *grid = new QGridLayout(page);
    // The labels are created before any addRow call, because addRow reads m_counts[count], which
    // is null until now.
    for (size_t i = 0; i < m_counts.size(); ++i)
        m_counts[i] = CountLabel(page);

    // Puts the caption, the box and its count label in columns 0, 1 and 2 of the given row; the
    // caption becomes the box's buddy.
    auto addRow = [&](int row, const char *caption, QWidget *box, size_t count) {
        auto *label = new QLabel(QLatin1StringView(caption), page);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(m_counts[count], row, 2);
    };
    m_url = new QLineEdit(page);
    m_url->setObjectName(QStringLiteral("analyzeUrl"));
    m_url->setReadOnly(true);
    m_title = new QLineEdit(page);
    m_title->setObjectName(QStringLiteral("analyzeTitle"));
    m_title->setReadOnly(true);
    m_description = TextBox(page, "analyzeDescription", true, true);
    // The description box is capped at four text lines high.
    m_description->setMaximumHeight(m_description->fontMetrics().height() * 4);
    addRow(0, "URL:", m_url, 0);
    addRow(1, "Title:", m_title, 1);
    addRow(2, "Description:", m_description, 2);
    const char *const captions[] = {"H1:", "H2:", "H3:"};
    for (size_t i = 0; i < m_headings.size(); ++i) {
        m_headings[i] = new QListWidget(page);
        // i + 1 gives the names analyzeH1 to analyzeH3.
        m_headings[i]->setObjectName(QStringLiteral("analyzeH%1").arg(i + 1));
        m_headings[i]->setMaximumHeight(m_headings[i]->fontMetrics().height() * 5);
        // Grid rows and count labels 3 to 5 line up with the header's H1-H3 numbering.
        addRow(int(3 + i), captions[i], m_headings[i], 3 + i);
    }
    m_contents = TextBox(page, "analyzeContents", true, false);
    addRow(6, "   Contents:", m_contents, 6);
    // Contents in row 6 takes the spare height, and the boxes in column 1 take the spare width.
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

QWidget *TAnalyzeForm::buildImagesTab()
{
    auto *page = new QWidget(m_tabs);
    auto *layout = new QVBoxLayout(page);
    // The model belongs to the window, not the page.
    m_imageModel = new ImageListModel(this);
    m_images = ReportList(m_imageModel, page, "imageList");
    // Fixed pixel widths for the first three columns.
    m_images->setColumnWidth(0, 300);
    m_images->setColumnWidth(1, 100);
    m_images->setColumnWidth(2, 100);
    m_exportImages = new QPushButton(QStringLiteral("Export to File..."), page);
    layout->addWidget(m_images, 1);
    layout->addWidget(m_exportImages, 0, Qt::AlignLeft);
    return page;
}

QWidget *TAnalyzeForm::buildMetaTagsTab()
{
    auto *page = new QWidget(m_tabs);
    auto *layout = new QVBoxLayout(page);
    m_metaModel = new MetaTagListModel(this);
    m_meta = ReportList(m_metaModel, page, "metaList");
    m_meta->setColumnWidth(0, 200);
    // The last column takes whatever width is left.
    m_meta->horizontalHeader()->setStretchLastSection(true);
    m_metaDetail = new QWidget(page);
    auto *detail = new QVBoxLayout(m_metaDetail);
    detail->setContentsMargins(0, 0, 0, 0);
    m_metaAttribute = TextBox(m_metaDetail, "metaAttribute", true, true);
    m_metaValue = TextBox(m_metaDetail, "metaValue", true, true);
    m_metaAttribute->setMaximumHeight(m_metaAttribute->fontMetrics().height() * 3);
    m_metaValue->setMaximumHeight(m_metaValue->fontMetrics().height() * 6);
    detail->addWidget(m_metaAttribute);
    detail->addWidget(m_metaValue);
    // The detail stays hidden until metaSelectionChanged finds a selected row.
    m_metaDetail->hide();
    m_exportMeta = new QPushButton(QStringLiteral("Export to File..."), page);
    layout->addWidget(m_meta, 1);
    layout->addWidget(m_metaDetail);
    layout->addWidget(m_exportMeta, 0, Qt::AlignLeft);
    return page;
}

QWidget *TAnalyzeForm::buildWordsTab()
{
    auto *page = new QWidget(m_tabs);
    auto *layout = new QVBoxLayout(page);
    // The allowed characters start at DefaultWordCharacters and are read each time a word list is
    // generated.
    m_allowed = new QLineEdit(DefaultWordCharacters(), page);
    m_allowed->setObjectName(QStringLiteral("allowedCharacters"));
    m_wordListButton = new QPushButton(QStringLiteral("Generate Word List"), page);
    // Unlike the other result boxes, the word list is editable.
    m_words = TextBox(page, "wordList", false, false);
    layout->addWidget(m_allowed);
    layout->addWidget(m_wordListButton, 0, Qt::AlignLeft);
    layout->addWidget(m_words, 1);
    return page;
}

} // namespace pw
