// The page analyzer window: the "Analyze URL..." entries, its six tabs on a local page, the CSV
// exports through the desktop, and work kept off the GUI thread.
#include "analyze_window.h"
#include "export/export_file.h"
#include "list_menus.h"
#include "local_http_server.h"
#include "model/result_texts.h"
#include "models/analyzer_list_models.h"
#include "report_list.h"
#include "result_tabs.h"
#include "run_control.h"
#include "status_panels.h"
#include "test_files.h"
#include "url_row.h"
#include "window_fixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

namespace
{

// Returns the fixture file's bytes as a std::string, the type the HTTP handlers send.
std::string ReadFixture(const char *name)
{
    return pw::test::FixtureBytes(name).toStdString();
}

// Collects the texts of a list widget's rows in order, for comparison with a QStringList.
QStringList Items(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

// The fixture page and a stand-in conversion service on 127.0.0.1, and the settings that point
// the window at them.
class AnalyzeWindowTest : public testing::Test
{
  protected:
    // Registers three routes before start(). The first serves the fixture page. The second is a
    // conversion endpoint that echoes its url parameter as "Text of <url>\n", so the Contents box
    // can be checked exactly. The third is a generated page with 10000 img tags. The settings file
    // is written before any test opens the window, with 2000 ms timeouts.
    void SetUp() override
    {
        site.get("/page", Respond(200, ReadFixture("analyzer_page.html")))
            .get("/services/html2txt", [](const httplib::Request &req, httplib::Response &res) {
                res.set_content("Text of " + req.get_param_value("url") + "\n", "text/plain");
            });
        site.get("/many-images", [](const httplib::Request &, httplib::Response &res) {
            std::string html = "<html><body>";
            for (int i = 0; i < 10000; ++i)
                html += "<img src=\"i" + std::to_string(i) + ".png\" alt=\"\">";
            res.set_content(html + "</body></html>", "text/html");
        });
        site.start();
        QFile settings(f.settingsFile());
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        // The conversion host is this server's address with an empty path. The Contents check
        // below shows that its requests reach /services/html2txt here.
        settings.write(("[Settings]\r\nConnectionTimeout=2000\r\nResponseTimeout=2000\r\n"
                        "TextConversionHost=" +
                        site.url(QString()) + "\r\n")
                           .toUtf8());
    }

    // The analyzer windows the main window has open.
    QList<TAnalyzeForm *> analyzers() { return f.window().findChildren<TAnalyzeForm *>(); }

    // An analyzer for the URL, once its "Analyze" tab is filled.
    TAnalyzeForm *analyzed(const QString &url)
    {
        // analyzeUrl returns at once, and the wait below covers the background fetch. A null form
        // is reported and returned rather than dereferenced.
        TAnalyzeForm *form = f.window().analyzeUrl(url);
        EXPECT_NE(form, nullptr);
        if (form) {
            EXPECT_TRUE(WaitUntil([&] { return !form->busy(); }));
        }
        return form;
    }

    // Brings the tab to the front and waits for its recomputed content.
    static void show(TAnalyzeForm *form, TAnalyzeForm::Tab tab)
    {
        // The flag turns true only for a tabUpdated that carries this tab's index. If the tab is
        // already current, setCurrentIndex with the same index would emit no change. The Analyze
        // tab is therefore selected first, which forces a fresh recompute.
        bool updated = false;
        const auto connection = QObject::connect(form, &TAnalyzeForm::tabUpdated,
                                                 [&](int which) { updated = which == tab; });
        if (form->tabs()->currentIndex() == tab)
            form->tabs()->setCurrentIndex(TAnalyzeForm::AnalyzeTab);
        form->tabs()->setCurrentIndex(tab);
        EXPECT_TRUE(WaitUntil([&] { return updated; })) << "tab " << tab;
        // Disconnecting stops the lambda, which holds the local flag by reference, from running
        // after show returns.
        QObject::disconnect(connection);
    }

    // Builds the expected status text with the same FormatThousands and default QLocale the form
    // uses, so grouped counts such as 10000 match.
    static QString total(qint64 count, const char *unit)
    {
        return QStringLiteral("Total: %1 %2").arg(FormatThousands(count, QLocale()), unit);
    }

    LocalHttpServer site;
    WindowFixture f;
};

TEST_F(AnalyzeWindowTest, AnalyzeTabShowsTheFieldsWithTheirCounts)
{
    f.open();
    TAnalyzeForm *form = analyzed(site.url("/page"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Analyze URL");
    EXPECT_EQ(form->tabs()->currentIndex(), TAnalyzeForm::AnalyzeTab);
    EXPECT_EQ(form->urlBox()->text(), site.url("/page"));
    EXPECT_EQ(form->titleBox()->text(), QStringLiteral("Caf\u00e9 & Bar"));
    EXPECT_EQ(form->descriptionBox()->toPlainText(), "Fresh coffee\nand cake");
    EXPECT_EQ(Items(form->headingList(1)), QStringList{"Welcome"});
    // An empty h2 still gets a row of its own, shown as an empty item.
    EXPECT_EQ(Items(form->headingList(2)), QStringList({"Menu", ""}));
    EXPECT_EQ(Items(form->headingList(3)), QStringList{"Hours"});
    EXPECT_EQ(form->contentsBox()->toPlainText(), "Text of " + site.url("/page") + "\n");
    // The first label is the URL's length and the last is that length plus ten. The five in
    // between are fixed counts for the fixture page.
    const QString counts[] = {
        QString::number(site.url("/page").size()),     "10", "24", "9", "8", "7",
        QString::number(site.url("/page").size() + 10)};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(form->countLabel(i)->text(), counts[i]) << "label " << i;
    EXPECT_EQ(form->statusText(), "");
    EXPECT_TRUE(form->sourceBox()->toPlainText().contains("<h1>Welcome</h1>"));
}

TEST_F(AnalyzeWindowTest, TabsAreRecomputedFromTheSourceWhenTheyComeToTheFront)
{
    f.open();
    TAnalyzeForm *form = analyzed(site.url("/page"));
    ASSERT_NE(form, nullptr);
    const QString source = form->sourceBox()->toPlainText();

    show(form, TAnalyzeForm::SourceTab);
    // The byte total counts each line break twice, as if the source were saved with CR LF endings.
    // For example, a 100-character source with 4 newlines gives 104.
    EXPECT_EQ(form->statusText(), total(source.size() + source.count('\n'), "bytes")); // CR LF

    // The same rows and total each time the tab comes back.
    for (int round = 0; round < 2; ++round) {
        show(form, TAnalyzeForm::ImagesTab);
        ASSERT_EQ(form->imageModel().rowCount(), 3);
        // The alt text keeps its &quot; entities as written in the page; they are not decoded.
        EXPECT_EQ(form->imageModel().index(0, 2).data().toString(), "Our &quot;logo&quot;");
        EXPECT_EQ(form->imageModel().index(2, 0).data().toString(), "cup.png");
        EXPECT_EQ(form->statusText(), total(3, "images"));
    }

    show(form, TAnalyzeForm::MetaTagsTab);
    ASSERT_EQ(form->metaModel().rowCount(), 3);
    EXPECT_EQ(form->metaModel().index(1, 0).data().toString(), "og:title");
    EXPECT_EQ(form->statusText(), total(3, "items"));
    // The detail panel shows only while a row is selected. Clearing the selection hides it and
    // empties its value box.
    EXPECT_TRUE(form->metaDetail()->isHidden());
    form->metaList()->selectRow(0);
    EXPECT_FALSE(form->metaDetail()->isHidden());
    EXPECT_EQ(form->metaDetailAttribute()->toPlainText(), "description");
    EXPECT_EQ(form->metaDetailValue()->toPlainText(), "Fresh coffee\nand cake");
    form->metaList()->selectionModel()->clearSelection();
    EXPECT_TRUE(form->metaDetail()->isHidden());
    EXPECT_EQ(form->metaDetailValue()->toPlainText(), "");

    // The Words tab reads the Readable Text box, which is empty until that tab was shown.
    show(form, TAnalyzeForm::WordsTab);
    EXPECT_EQ(form->wordsBox()->toPlainText(), "");
    EXPECT_EQ(form->statusText(), total(0, "words"));
    show(form, TAnalyzeForm::ReadableTab);
    const QString readable = form->readableBox()->toPlainText();
    EXPECT_TRUE(readable.contains("Don't stop, don't!")) << readable.toStdString();
    // Same CR LF rule as the source total: characters plus one per line break.
    EXPECT_EQ(form->statusText(), total(readable.size() + readable.count('\n'), "chars"));
    show(form, TAnalyzeForm::WordsTab);
    const QStringList words = form->wordsBox()->toPlainText().split('\n');
    EXPECT_EQ(words.size(), 11);
    // With the default allowed characters the list is sorted, digits form words, and "caf" shows
    // that é ends a word there.
    EXPECT_EQ(words.mid(0, 4), QStringList({"3", "bar", "caf", "coffee"}));
    EXPECT_EQ(form->statusText(), total(11, "words"));
    // Other allowed characters, then the button.
    form->allowedCharactersBox()->setText("abcdefghijklmnopqrstuvwxyz");
    // Any tabUpdated counts here, because the button recomputes the Words tab, which is already
    // current.
    bool updated = false;
    QObject::connect(form, &TAnalyzeForm::tabUpdated, [&] { updated = true; });
    form->wordListButton()->click();
    ASSERT_TRUE(WaitUntil([&] { return updated; }));
    // With only a to z allowed, the apostrophe splits "don't", so "don" becomes a word of its own.
    EXPECT_TRUE(form->wordsBox()->toPlainText().split('\n').contains("don"));

    // An edited source is what the other tabs read.
    form->sourceBox()->setPlainText("<img src=\"only.png\" alt=\"x\">");
    show(form, TAnalyzeForm::ImagesTab);
    ASSERT_EQ(form->imageModel().rowCount(), 1);
    // The Images tab re-parses the edited text, not the fetched page, so only the one img tag is
    // left.
    EXPECT_EQ(form->imageModel().index(0, 0).data().toString(), "only.png");
}

TEST_F(AnalyzeWindowTest, ExportsWriteTheListsThroughTheDesktopsSaveDialog)
{
    f.open();
    TAnalyzeForm *form = analyzed(site.url("/page"));
    ASSERT_NE(form, nullptr);
    show(form, TAnalyzeForm::ImagesTab);
    show(form, TAnalyzeForm::MetaTagsTab);
    // The separator depends on the locale, so the expected bytes are built with it rather than
    // with a fixed comma.
    const QString sep = ListSeparatorFor(QLocale());
    const QString images = QDir(f.settingsFolder()).filePath("images"); // no extension typed
    const QString meta = QDir(f.settingsFolder()).filePath("meta.csv");
    // These answer the next two save dialogs in order. The first path has no extension, so the
    // file must be written with the default "csv" appended.
    f.log->fileAnswers = {images, meta};
    form->exportImagesButton()->click();
    form->exportMetaButton()->click();
    ASSERT_EQ(f.log->fileDialogs.size(), 2u);
    EXPECT_EQ(f.log->fileDialogs[0].filters, "CSV File (*.csv);;Any File (*.*)");
    EXPECT_EQ(f.log->fileDialogs[0].defaultExtension, "csv");
    EXPECT_TRUE(f.log->fileDialogs[0].save);
    // Each row ends in CR LF, and an empty alt leaves an empty last field. In the meta file, a
    // value that holds a line break is quoted, and its inner break is written as CR LF.
    EXPECT_EQ(pw::test::FileBytes(images + ".csv"),
              ("logo.png" + sep + "Logo" + sep + "Our &quot;logo&quot;\r\ncake.png" + sep + "Cake" +
               sep + "\r\ncup.png" + sep + sep + "\r\n")
                  .toUtf8());
    EXPECT_EQ(pw::test::FileBytes(meta),
              ("description" + sep + "\"Fresh coffee\r\nand cake\"\r\nog:title" + sep +
               "Open Graph title\r\nrobots" + sep + "\r\n")
                  .toUtf8());

    // Cancelling writes nothing; a file that cannot be written is said.
    form->exportImagesButton()->click();
    // With the answers used up, the third dialog acts as cancelled: it is logged, but no file or
    // message follows.
    EXPECT_EQ(f.log->fileDialogs.size(), 3u);
    EXPECT_TRUE(f.log->messages.empty());
    const QString missing = QDir(f.settingsFolder()).filePath("missing/images.csv");
    f.log->fileAnswers = {missing};
    form->exportImagesButton()->click();
    ASSERT_EQ(f.log->messages.size(), 1u);
    EXPECT_EQ(f.log->messages[0].icon, MessageIcon::Error);
    // The error text is the native path and the system's reason, joined by two CR characters.
    EXPECT_EQ(f.log->messages[0].text,
              QDir::toNativeSeparators(missing) + "\r\rNo such file or directory");
}

TEST_F(AnalyzeWindowTest, EntriesOfTheMenusOpenOneWindowPerAnalysis)
{
    // One page plus one link from it to the same URL with a query. Opening this file from the
    // command line fills the Links and Internal URLs lists with one row each.
    ProjectFile project;
    project.page(site.url("/page"), "Page")
        .link(site.url("/page"), site.url("/page?from=link"), "L");
    QString error;
    const QString projectPath = QDir(f.settingsFolder()).filePath("p.db");
    ASSERT_TRUE(project.save(projectPath, &error)) << error.toStdString();
    f.environment.commandLine = projectPath;
    TAppForm &w = f.open();
    ASSERT_TRUE(WaitUntil([&] {
        return w.tabs()->list(ResultTab::Links)->model()->rowCount() == 1 &&
               w.tabs()->list(ResultTab::InternalUrls)->model()->rowCount() == 1;
    }));

    // The Start button's menu: the URL box, nothing for an empty box.
    w.urlRow()->setUrlText("   ");
    // The item stays enabled for a blank box; triggering it simply opens no window.
    ASSERT_TRUE(w.urlRow()->analyzeItem()->isEnabled());
    w.urlRow()->analyzeItem()->trigger();
    EXPECT_TRUE(analyzers().isEmpty());
    w.urlRow()->setUrlText(site.url("/page"));
    w.urlRow()->analyzeItem()->trigger();
    ASSERT_EQ(analyzers().size(), 1);
    EXPECT_EQ(analyzers().at(0)->urlBox()->text(), site.url("/page"));

    // The same menu on the Links list: the selected link.
    w.tabs()->list(ResultTab::Links)->selectRow(0);
    // The trigger and the close are queued on a zero timer so they run once the links menu is
    // open; closing the start menu lets openLinksMenu return.
    QTimer::singleShot(0, [&] {
        w.urlRow()->analyzeItem()->trigger();
        w.urlRow()->startMenu()->close();
    });
    w.listMenus()->openLinksMenu(QPoint(20, 20));
    ASSERT_EQ(analyzers().size(), 2);

    // The Internal URLs list's menu: the selected page, nothing without a selection.
    ReportList *pages = w.tabs()->list(ResultTab::InternalUrls);
    QAction *analyzeItem = nullptr;
    // The list's context menu is found among its children, and its item is picked by caption.
    for (QAction *action : pages->findChild<QMenu *>()->actions())
        if (action->text() == "Analyze URL...")
            analyzeItem = action;
    ASSERT_NE(analyzeItem, nullptr);
    ASSERT_TRUE(analyzeItem->isEnabled());
    pages->clearSelection();
    analyzeItem->trigger();
    EXPECT_EQ(analyzers().size(), 2);
    pages->selectRow(0);
    analyzeItem->trigger();
    ASSERT_EQ(analyzers().size(), 3);

    // Windows may come back in any order, so their URLs are sorted before the comparison. The link
    // row contributes the ?from=link target.
    QStringList urls;
    for (TAnalyzeForm *form : analyzers()) {
        ASSERT_TRUE(WaitUntil([&] { return !form->busy(); }));
        urls.append(form->urlBox()->text());
        EXPECT_EQ(form->titleBox()->text(), QStringLiteral("Caf\u00e9 & Bar"));
    }
    urls.sort();
    EXPECT_EQ(urls,
              QStringList({site.url("/page"), site.url("/page"), site.url("/page?from=link")}));
}

TEST_F(AnalyzeWindowTest, TheFetchRunsOffTheGuiThreadAndClosingDropsIt)
{
    // This server accepts the connection but never answers, so the fetch stays pending.
    RawTcpServer silent(SilentSession());
    TAppForm &w = f.open();
    TAnalyzeForm *form = w.analyzeUrl(silent.url("/"));
    ASSERT_NE(form, nullptr);
    // The call came back at once while the server keeps silent, and the window still takes
    // events.
    EXPECT_TRUE(form->busy());
    EXPECT_EQ(form->cursor().shape(), Qt::BusyCursor);
    // The timer firing within a second shows that the GUI thread's event loop keeps running while
    // the fetch waits.
    bool timerRan = false;
    QTimer::singleShot(10, [&] { timerRan = true; });
    EXPECT_TRUE(WaitUntil([&] { return timerRan; }, 1000));
    EXPECT_TRUE(form->busy());
    form->tabs()->setCurrentIndex(TAnalyzeForm::ImagesTab);

    // The QPointer turns null once the closed window is deleted, which must happen even while its
    // fetch is still pending.
    QPointer<TAnalyzeForm> closed(form);
    form->close();
    EXPECT_TRUE(WaitUntil([&] { return closed.isNull(); }));

    // Nothing fetched: an empty source and empty tabs, the normal cursor back.
    TAnalyzeForm *unreachable =
        w.analyzeUrl(QStringLiteral("http://127.0.0.1:%1/").arg(UnusedLocalPort()));
    // Nothing listens on this port, so the fetch fails. The form must still leave the busy state
    // and show empty results with a zero count.
    ASSERT_TRUE(WaitUntil([&] { return !unreachable->busy(); }));
    EXPECT_EQ(unreachable->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(unreachable->sourceBox()->toPlainText(), "");
    EXPECT_EQ(unreachable->titleBox()->text(), "");
    EXPECT_EQ(unreachable->countLabel(1)->text(), "0");
    show(unreachable, TAnalyzeForm::ImagesTab);
    EXPECT_EQ(unreachable->statusText(), total(0, "images"));
}

TEST_F(AnalyzeWindowTest, TenThousandImagesFillTheList)
{
    f.open();
    TAnalyzeForm *form = analyzed(site.url("/many-images"));
    ASSERT_NE(form, nullptr);
    show(form, TAnalyzeForm::ImagesTab);
    // Every one of the generated page's 10000 img tags becomes a row, and the status text shows
    // the same total.
    EXPECT_EQ(form->imageModel().rowCount(), 10000);
    EXPECT_EQ(form->statusText(), total(10000, "images"));
}

TEST_F(AnalyzeWindowTest, AWindowKeepsToItselfWhileTheMainWindowCrawlsAndStops)
{
    TAppForm &w = f.open();
    TAnalyzeForm *form = analyzed(site.url("/page"));
    ASSERT_NE(form, nullptr);
    show(form, TAnalyzeForm::ImagesTab);

    // A crawl of the same site, with a second analysis started while it runs.
    w.urlRow()->setUrlText(site.url("/page"));
    // The crawl and a second analysis run at the same time. The wait needs three things: the run
    // control idle, status panel 3 at "Completed" and the analysis finished.
    w.runControl()->startButtonClicked();
    TAnalyzeForm *during = w.analyzeUrl(site.url("/page"));
    ASSERT_TRUE(WaitUntil([&] {
        return w.runControl()->state() == RunControl::State::Idle &&
               w.statusPanels()->text(3) == "Completed" && !during->busy();
    }));
    // The crawl of the one-page site records exactly one internal URL, so the analyses running
    // beside it add none to the crawl's records.
    EXPECT_EQ(w.records().internalUrls.size(), 1u);
    EXPECT_EQ(during->titleBox()->text(), QStringLiteral("Caf\u00e9 & Bar"));

    // An analysis neither needs nor clears the crawl's stop request.
    w.records().state.StopRequested = true;
    TAnalyzeForm *stopped = analyzed(site.url("/page"));
    ASSERT_NE(stopped, nullptr);
    EXPECT_TRUE(w.records().state.StopRequested.load());
    EXPECT_EQ(stopped->titleBox()->text(), QStringLiteral("Caf\u00e9 & Bar"));
    // The stop flag is reset so that it does not carry over into the rest of the fixture's life.
    w.records().state.StopRequested = false;

    // The first window keeps its own results and selected tab through the crawl and the later
    // analyses.
    EXPECT_EQ(form->titleBox()->text(), QStringLiteral("Caf\u00e9 & Bar"));
    EXPECT_EQ(form->imageModel().rowCount(), 3);
    EXPECT_EQ(form->tabs()->currentIndex(), TAnalyzeForm::ImagesTab);
}

} // namespace
