/*
 * Runs the analyzer window's work: the fetch, the rebuild of each tab when it is shown, the word
 * list, the meta tag detail and the CSV exports. Each job pairs a worker lambda, which gets copies
 * of what it reads, with a callback on the GUI thread. A job takes a request number first, and its
 * callback shows a result only if that number is still the tab's latest, so a slow older result
 * never overwrites a newer one. jobStarted and jobEnded bracket every job to keep the busy cursor.
 * The source is kept as CR LF text in m_sourceText, while the boxes hold LF.
 */
#include "analyze_window.h"

#include "analyze/analyzer_exports.h"
#include "analyze/image_scan.h"
#include "analyze/meta_tag_scan.h"
#include "analyze/word_list.h"
#include "desktop.h"
#include "export/export_file.h"
#include "model/result_texts.h"
#include "models/analyzer_list_models.h"
#include "plain_text_document.h"
#include "text/lines.h"
#include "threads/background_job.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>

namespace pw
{

namespace
{

// The core's texts end lines with CR LF; the text boxes hold LF only.
QString BoxText(QString text)
{
    // CR LF must go first: replacing lone CRs first would turn "\r\n" into "\n\n". "a\r\nb\rc"
    // becomes "a\nb\nc".
    text.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// Reverses BoxText for box text, which holds LF only: "a\nb" becomes "a\r\nb".
QString CrLfText(QString text)
{
    return text.replace(u'\n', QLatin1StringView("\r\n"));
}

} // namespace

TAnalyzeForm::TAnalyzeForm(AnalyzeOptions options, Desktop &desktop, QChar listSeparator,
                           QWidget *parent)
    : QMainWindow(parent, Qt::Window), m_options(std::move(options)), m_desktop(desktop),
      m_separator(listSeparator)
{
    // Closing deletes the window, so the destructor sets the stop flag for any work still running.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Analyze URL"));
    m_tabs = new QTabWidget(this);
    m_tabs->addTab(buildAnalyzeTab(), QStringLiteral("Analyze"));
    m_source = new QPlainTextEdit(m_tabs);
    m_source->setObjectName(QStringLiteral("htmlSource"));
    m_source->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_tabs->addTab(m_source, QStringLiteral("HTML Source"));
    m_tabs->addTab(buildImagesTab(), QStringLiteral("Images"));
    m_tabs->addTab(buildMetaTagsTab(), QStringLiteral("META Tags"));
    m_readable = new QPlainTextEdit(m_tabs);
    m_readable->setObjectName(QStringLiteral("readableText"));
    m_readable->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_tabs->addTab(m_readable, QStringLiteral("Readable Text"));
    m_tabs->addTab(buildWordsTab(), QStringLiteral("Words"));
    setCentralWidget(m_tabs);
    m_status = new QLabel(this);
    statusBar()->addWidget(m_status, 1);
    resize(900, 640);

    // Every tab switch goes to tabShown, which rebuilds that tab from the current source.
    connect(m_tabs, &QTabWidget::currentChanged, this, &TAnalyzeForm::tabShown);
    connect(m_source, &QPlainTextEdit::textChanged, this, [this] { m_sourceEdited = true; });
    connect(m_wordListButton, &QPushButton::clicked, this, &TAnalyzeForm::generateWordList);
    connect(m_meta->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TAnalyzeForm::metaSelectionChanged);
    // A model reset can leave a stale selection, so the detail pane is refreshed then too.
    connect(m_metaModel, &QAbstractItemModel::modelReset, this,
            &TAnalyzeForm::metaSelectionChanged);
    connect(m_exportImages, &QPushButton::clicked, this, [this] { exportList(ImagesTab); });
    connect(m_exportMeta, &QPushButton::clicked, this, [this] { exportList(MetaTagsTab); });
}

TAnalyzeForm::~TAnalyzeForm()
{
    // Work still under way ends its fetches at once; its result goes nowhere.
    m_stop->store(true);
}

QString TAnalyzeForm::statusText() const
{
    return m_status->text();
}

void TAnalyzeForm::analyzeUrl(const QString &url)
{
    m_url->setText(url);
    // Count label 0 holds the URL's length in QString characters and is set before the fetch
    // starts.
    m_counts[0]->setText(QString::number(url.size()));
    const quint64 request = nextRequest(AnalyzeTab);
    jobStarted();
    struct Fetched {
        PageAnalysis analysis;
        PlainTextDocument source;
    };
    BackgroundJob::run(
        this,
        [url, options = m_options, stop = m_stop, gui = thread()] {
            Fetched fetched{AnalyzeUrl(url, options, stop.get()), {}};
            // The source box's document is built off the GUI thread from the LF form, with the GUI
            // thread passed along.
            fetched.source = BuildPlainTextDocument(BoxText(fetched.analysis.source), gui);
            return fetched;
        },
        [this, request](Fetched fetched) {
            // jobEnded runs for every result, stale or not, so the busy count always falls back to
            // zero.
            jobEnded();
            if (isLatest(AnalyzeTab, request))
                showAnalysis(fetched.analysis, std::move(fetched.source));
            // analysisFinished is emitted even when a newer fetch has made this result stale.
            Q_EMIT analysisFinished();
        });
}

void TAnalyzeForm::showAnalysis(const PageAnalysis &analysis, PlainTextDocument source)
{
    InstallDocument(m_source, std::move(source));
    m_sourceText = analysis.source;
    // The flag is cleared after the install, so a text change caused by installing does not count
    // as a user edit.
    m_sourceEdited = false;
    m_title->setText(analysis.title);
    m_title->setCursorPosition(0);
    m_counts[1]->setText(QString::number(analysis.title.size()));
    m_description->setPlainText(BoxText(analysis.description));
    m_counts[2]->setText(QString::number(LinesTextLength(QStringView(analysis.description))));
    // Heading levels 1 to 3 fill the lists and count labels 3 to 5.
    for (size_t i = 0; i < m_headings.size(); ++i) {
        m_headings[i]->clear();
        m_headings[i]->addItems(analysis.headings[i]);
        m_counts[3 + i]->setText(QString::number(LinesTextLength(analysis.headings[i])));
    }
    m_contents->setPlainText(BoxText(analysis.contents));
    m_counts[6]->setText(QString::number(LinesTextLength(QStringView(analysis.contents))));
    // A tab other than "Analyze" in front was computed from the old source.
    if (m_tabs->currentIndex() != AnalyzeTab)
        tabShown(m_tabs->currentIndex());
}

QString TAnalyzeForm::sourceText()
{
    // Read back from the box only after an edit: a long source is not copied on every switch.
    if (m_sourceEdited) {
        m_sourceText = CrLfText(m_source->toPlainText());
        m_sourceEdited = false;
    }
    return m_sourceText;
}

void TAnalyzeForm::tabShown(int tab)
{
    m_status->clear();
    // Tab indices match the enum because the constructor adds the tabs in enum order.
    switch (Tab(tab)) {
    case AnalyzeTab:
        return;
    case SourceTab:
        // The count is taken on the CR LF form, so each line break counts as two characters.
        setTotal(sourceText().size(), "bytes");
        Q_EMIT tabUpdated(tab);
        return;
    case ImagesTab: {
        const quint64 request = nextRequest(ImagesTab);
        jobStarted();
        BackgroundJob::run(
            this, [source = sourceText()] { return ResimleriListele(source); },
            [this, request](std::vector<ImageRow> rows) {
                jobEnded();
                if (!isLatest(ImagesTab, request))
                    return;
                m_imageModel->setRows(std::move(rows));
                setTotal(qint64(m_imageModel->rows().size()), "images");
                Q_EMIT tabUpdated(ImagesTab);
            });
        return;
    }
    case MetaTagsTab: {
        const quint64 request = nextRequest(MetaTagsTab);
        jobStarted();
        BackgroundJob::run(
            this,
            [source = sourceText()] { return DisplayMetaTagsWithProperties(source, QLocale()); },
            [this, request](std::vector<MetaTagRow> rows) {
                jobEnded();
                if (!isLatest(MetaTagsTab, request))
                    return;
                m_metaModel->setRows(std::move(rows));
                setTotal(qint64(m_metaModel->rows().size()), "items");
                Q_EMIT tabUpdated(MetaTagsTab);
            });
        return;
    }
    case ReadableTab: {
        const quint64 request = nextRequest(ReadableTab);
        jobStarted();
        BackgroundJob::run(
            this,
            [source = sourceText(), gui = thread()] {
                const QString text = AnalyzerReadableText(source);
                // The length is taken before BoxText, so the total counts CR LF breaks as two
                // characters.
                return std::make_pair(text.size(), BuildPlainTextDocument(BoxText(text), gui));
            },
            [this, request](std::pair<qsizetype, PlainTextDocument> readable) {
                jobEnded();
                if (!isLatest(ReadableTab, request))
                    return;
                InstallDocument(m_readable, std::move(readable.second));
                setTotal(readable.first, "chars");
                Q_EMIT tabUpdated(ReadableTab);
            });
        return;
    }
    case WordsTab:
        // The word list reads the Readable Text box as it stands, which is the last readable text
        // computed.
        generateWordList();
        return;
    }
}

void TAnalyzeForm::generateWordList()
{
    // Clearing at once keeps an old list from standing while the new one is built.
    m_words->clear();
    const quint64 request = nextRequest(WordsTab);
    jobStarted();
    BackgroundJob::run(
        this,
        [text = m_readable->toPlainText(), allowed = m_allowed->text(), gui = thread()] {
            const QStringList words = BuildWordList(SplitLines(text), allowed, QLocale()).words;
            return std::make_pair(words.size(), BuildPlainTextDocument(words.join(u'\n'), gui));
        },
        [this, request](std::pair<qsizetype, PlainTextDocument> words) {
            jobEnded();
            if (!isLatest(WordsTab, request))
                return;
            InstallDocument(m_words, std::move(words.second));
            setTotal(words.first, "words");
            Q_EMIT tabUpdated(WordsTab);
        });
}

void TAnalyzeForm::metaSelectionChanged()
{
    const QModelIndexList rows = m_meta->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        m_metaAttribute->clear();
        m_metaValue->clear();
        m_metaDetail->hide();
        return;
    }
    // Selection is single-row, and the view's row number indexes the model's rows directly.
    const MetaTagRow &row = m_metaModel->rows().at(size_t(rows.first().row()));
    m_metaAttribute->setPlainText(BoxText(row.attribute));
    m_metaValue->setPlainText(BoxText(row.value));
    m_metaDetail->show();
}

void TAnalyzeForm::exportList(Tab tab)
{
    FileDialogRequest request;
    request.caption = QStringLiteral("Export to File");
    request.filters = QStringLiteral("CSV File (*.csv);;Any File (*.*)");
    request.defaultExtension = QStringLiteral("csv");
    const QString fileName =
        WithDefaultExtension(m_desktop.chooseFile(this, request), request.defaultExtension);
    // An empty name, as from a cancelled dialog, writes nothing.
    if (fileName.isEmpty())
        return;
    // Only the Images and META Tags buttons call this; any tab other than ImagesTab exports the
    // meta tags.
    const QByteArray bytes = tab == ImagesTab ? ImagesCsv(m_imageModel->rows(), m_separator)
                                              : MetaTagsCsv(m_metaModel->rows(), m_separator);
    QString error;
    if (!WriteExportFile(fileName, bytes, &error))
        m_desktop.message(this, MessageIcon::Error, QStringLiteral("Export to File"),
                          FileFailureText(fileName, error));
}

void TAnalyzeForm::setTotal(qint64 count, const char *unit)
{
    m_status->setText(QStringLiteral("Total: %1 %2")
                          .arg(FormatThousands(count, QLocale()), QLatin1StringView(unit)));
}

void TAnalyzeForm::jobStarted()
{
    // Post-increment: the cursor is set only going from 0 to 1 job. With two jobs it is set once
    // and cleared when the second one ends.
    if (m_busyJobs++ == 0)
        setCursor(Qt::BusyCursor);
}

void TAnalyzeForm::jobEnded()
{
    if (--m_busyJobs == 0)
        unsetCursor();
}

} // namespace pw
