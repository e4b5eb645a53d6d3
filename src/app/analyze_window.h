#pragma once

#include "analyze/page_analysis.h"
#include "plain_text_document.h"

#include <QMainWindow>
#include <array>
#include <atomic>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace pw
{

class Desktop;
class ImageListModel;
class MetaTagListModel;

// The page analyzer window, "Analyze URL": one fetched page in six tabs. The fetch and every scan
// run off the GUI thread and hand their result back, so a slow or huge page never freezes this
// window or the main one. Each window keeps to itself: it reads nothing of the crawl, and closing
// it (which deletes it) drops whatever work is still under way.
class TAnalyzeForm : public QMainWindow
{
    Q_OBJECT

  public:
    enum Tab { AnalyzeTab, SourceTab, ImagesTab, MetaTagsTab, ReadableTab, WordsTab };

    // The list separator of the CSV exports is fixed when the window is created.
    TAnalyzeForm(AnalyzeOptions options, Desktop &desktop, QChar listSeparator,
                 QWidget *parent = nullptr);
    ~TAnalyzeForm() override;

    // AnalyzeURL: fetches the page and fills the "Analyze" tab and the source; the busy cursor
    // shows meanwhile.
    void analyzeUrl(const QString &url);
    bool busy() const { return m_busyJobs > 0; }

    QTabWidget *tabs() const { return m_tabs; }
    QLineEdit *urlBox() const { return m_url; }
    QLineEdit *titleBox() const { return m_title; }
    QPlainTextEdit *descriptionBox() const { return m_description; }
    QListWidget *headingList(int level) const { return m_headings[size_t(level - 1)]; }
    QPlainTextEdit *contentsBox() const { return m_contents; }
    // The count labels: 0 URL, 1 title, 2 description, 3-5 H1-H3, 6 contents.
    QLabel *countLabel(int index) const { return m_counts[size_t(index)]; }
    QPlainTextEdit *sourceBox() const { return m_source; }
    QTableView *imageList() const { return m_images; }
    const ImageListModel &imageModel() const { return *m_imageModel; }
    QPushButton *exportImagesButton() const { return m_exportImages; }
    QTableView *metaList() const { return m_meta; }
    const MetaTagListModel &metaModel() const { return *m_metaModel; }
    QWidget *metaDetail() const { return m_metaDetail; }
    QPlainTextEdit *metaDetailAttribute() const { return m_metaAttribute; }
    QPlainTextEdit *metaDetailValue() const { return m_metaValue; }
    QPushButton *exportMetaButton() const { return m_exportMeta; }
    QPlainTextEdit *readableBox() const { return m_readable; }
    QLineEdit *allowedCharactersBox() const { return m_allowed; }
    QPushButton *wordListButton() const { return m_wordListButton; }
    QPlainTextEdit *wordsBox() const { return m_words; }
    QString statusText() const;

  Q_SIGNALS:
    // The "Analyze" tab is filled (or the fetch failed and it stays as it was).
    void analysisFinished();
    // A tab's recomputed content and its total are in place.
    void tabUpdated(int tab);

  private:
    QWidget *buildAnalyzeTab();
    QWidget *buildImagesTab();
    QWidget *buildMetaTagsTab();
    QWidget *buildWordsTab();
    void showAnalysis(const PageAnalysis &analysis, PlainTextDocument source);
    void tabShown(int tab);
    void generateWordList();
    void metaSelectionChanged();
    void exportList(Tab tab);
    void setTotal(qint64 count, const char *unit);
    void jobStarted();
    void jobEnded();
    // A fresh request number for the tab; a result counts only while its number is the latest.
    quint64 nextRequest(Tab tab) { return ++m_requests[size_t(tab)]; }
    bool isLatest(Tab tab, quint64 request) const { return m_requests[size_t(tab)] == request; }
    // The source as the other tabs read it: CR LF after every line, edits included.
    QString sourceText();

    AnalyzeOptions m_options;
    Desktop &m_desktop;
    QChar m_separator;
    // Shared with the work under way, which may outlive the window.
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
    int m_busyJobs = 0;
    std::array<quint64, 6> m_requests{};
    QString m_sourceText; // the source box's text in CR LF form, unless edited since
    bool m_sourceEdited = false;

    QTabWidget *m_tabs = nullptr;
    QLabel *m_status = nullptr;
    QLineEdit *m_url = nullptr;
    QLineEdit *m_title = nullptr;
    QPlainTextEdit *m_description = nullptr;
    std::array<QListWidget *, 3> m_headings{};
    QPlainTextEdit *m_contents = nullptr;
    std::array<QLabel *, 7> m_counts{};
    QPlainTextEdit *m_source = nullptr;
    QTableView *m_images = nullptr;
    ImageListModel *m_imageModel = nullptr;
    QPushButton *m_exportImages = nullptr;
    QTableView *m_meta = nullptr;
    MetaTagListModel *m_metaModel = nullptr;
    QWidget *m_metaDetail = nullptr;
    QPlainTextEdit *m_metaAttribute = nullptr;
    QPlainTextEdit *m_metaValue = nullptr;
    QPushButton *m_exportMeta = nullptr;
    QPlainTextEdit *m_readable = nullptr;
    QLineEdit *m_allowed = nullptr;
    QPushButton *m_wordListButton = nullptr;
    QPlainTextEdit *m_words = nullptr;
};

} // namespace pw
