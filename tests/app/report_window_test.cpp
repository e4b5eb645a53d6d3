// "Export Report to PDF...": the report settings window, what it keeps in settings.ini, the
// report it writes, and when the command is offered.
#include "export_control.h"
#include "local_http_server.h"
#include "models/grouped_list_model.h"
#include "refresh_controller.h"
#include "report_font.h"
#include "report_list.h"
#include "report_settings.h"
#include "report_settings_window.h"
#include "result_tabs.h"
#include "run_control.h"
#include "url_row.h"
#include "window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace pw;
using namespace pw::test;

namespace
{

// Enough anchor rows that the Anchors section alone spans pages; the export test expects three
// pages with both sections.
constexpr int kAnchors = 100;

// The page count a PDF's page tree names.
int PdfPageCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    // Returns -1 for a file that cannot be read, lacks the PDF header, or has no page tree count,
    // so such a file never matches an expected count.
    if (!bytes.startsWith("%PDF-"))
        return -1;
    // Takes the number after /Count inside a /Pages dictionary, with no '>' in between; Latin-1
    // turns every byte into one character, so binary streams cannot stop the match.
    static const QRegularExpression count(
        QStringLiteral("/Type\\s*/Pages\\b[^>]*/Count\\s+(\\d+)"));
    const QRegularExpressionMatch match = count.match(QString::fromLatin1(bytes));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

void WriteSettingsFile(const QString &path, const QByteArray &lines)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Callers pass lines that already end in \r\n, placed under a [Settings] section.
    file.write("[Settings]\r\n" + lines);
}

// A main window showing a loaded project with many anchor texts, so the Anchors section alone
// fills pages.
class ReportWindow : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ProjectFile project;
        project.page("http://site.test/", "Home").page("http://site.test/p", "Page", "200", 1);
        // A hundred links from the home page to the second page, with anchor texts padded to three
        // digits, Anchor 000 to Anchor 099.
        for (int i = 0; i < kAnchors; ++i)
            project.link("http://site.test/", "http://site.test/p",
                         QStringLiteral("Anchor %1").arg(i, 3, 10, QLatin1Char('0')));
        QString error;
        ASSERT_TRUE(project.save(file("project.db"), &error)) << error.toStdString();
        // The saved project goes on the command line, so the main window opens it at start.
        f.environment.commandLine = file("project.db");
    }

    // Opens the main window and waits for the loaded project to be shown.
    TAppForm &openMain()
    {
        TAppForm &w = f.open();
        // Waits for both the hundred grouped anchor rows and the end of the refresh, so the report
        // sees the whole project.
        EXPECT_TRUE(WaitUntil([&] {
            return w.tabs()->groupedModel(ResultTab::Anchors)->rowCount() == kAnchors &&
                   !w.refreshController()->isBusy();
        }));
        return w;
    }

    // Presses "Export Report to PDF..." and returns the window it opened.
    TFormPDF *openReport(TAppForm &w)
    {
        // Counting before and after checks that the button made exactly one new window; the last
        // child found is taken as that window.
        const int before = w.findChildren<TFormPDF *>().size();
        w.tabs()->exportReportButton()->click();
        const QList<TFormPDF *> windows = w.findChildren<TFormPDF *>();
        EXPECT_EQ(windows.size(), before + 1);
        return windows.isEmpty() ? nullptr : windows.back();
    }

    // Presses "Export" with this answer to the save dialog and waits until the job has ended.
    void exportTo(TAppForm &w, TFormPDF *report, const QString &answer)
    {
        // The recording desktop answers the next save dialog with this path; an empty answer is a
        // cancelled dialog.
        f.log->fileAnswers = {answer};
        report->exportButton()->click();
        // The export runs on a worker, so the test polls the export controller instead of checking
        // right after the click.
        EXPECT_TRUE(WaitUntil([&] { return !w.exports()->isBusy(); }));
    }

    // Every file a test writes or reads lives in the fixture's settings folder.
    QString file(const QString &name) const { return QDir(f.settingsFolder()).filePath(name); }
    QString stored(const char *key) const { return StoredSetting(f.settingsFile(), key); }

    WindowFixture f;
};

} // namespace

TEST_F(ReportWindow, TextsComeFromTheSettingsAndEveryEditIsWrittenAtOnce)
{
    TAppForm &w = openMain();
    // A QPointer turns null once the window is deleted, which the Esc and Close checks below rely
    // on.
    QPointer<TFormPDF> report = openReport(w);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->windowTitle(), "Report Settings");
    EXPECT_FALSE(report->isModal());
    EXPECT_EQ(report->headerBox()->text(), "Brenlow Pagewarden");
    EXPECT_EQ(report->footerBox()->text(), DefaultReportFooter());
    EXPECT_TRUE(report->auditBox()->isChecked());
    EXPECT_TRUE(report->anchorsBox()->isChecked());
    EXPECT_EQ(report->parameterText(), "AuditAnchors");
    // The boxes are filled from the defaults, but nothing is stored until the user types.
    EXPECT_EQ(stored("ReportHeader"), "") << "filling the boxes is no change of the user's";

    // Selecting all and typing replaces the default header, and each keystroke reaches
    // settings.ini at once.
    report->headerBox()->selectAll();
    QTest::keyClicks(report->headerBox(), "Acme");
    EXPECT_EQ(stored("ReportHeader"), "Acme");
    QTest::keyClick(report->headerBox(), Qt::Key_Backspace);
    EXPECT_EQ(stored("ReportHeader"), "Acm") << "each edit, not only the last";
    // A text set by code is not stored; the next keystroke stores the whole box text, including
    // what the program put there.
    report->footerBox()->setText("set by the program");
    EXPECT_EQ(stored("ReportFooter"), "") << "only the user's edits are written";
    // Moving to the end without selecting makes the typed "!" an addition rather than a
    // replacement.
    report->footerBox()->end(false);
    QTest::keyClicks(report->footerBox(), "!");
    EXPECT_EQ(stored("ReportFooter"), "set by the program!");

    // parameterText joins the names of the checked sections, Audit before Anchors, and is empty
    // with neither.
    report->auditBox()->setChecked(false);
    EXPECT_EQ(report->parameterText(), "Anchors");
    report->anchorsBox()->setChecked(false);
    EXPECT_EQ(report->parameterText(), "");

    // Esc closes and deletes the window; the next one shows the texts as typed, as does the
    // next start of the program.
    QTest::keyClick(report, Qt::Key_Escape);
    // Esc only posts a deferred delete; sending the posted DeferredDelete events runs it now, so
    // the QPointer can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(report.isNull());
    report = openReport(w);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->headerBox()->text(), "Acm");
    // The section boxes are not kept between windows, unlike the texts.
    EXPECT_TRUE(report->auditBox()->isChecked()) << "the sections start checked every time";
    report->closeButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(report.isNull());

    // A main window opened again reads the header and footer back from settings.ini.
    TAppForm &restarted = openMain();
    report = openReport(restarted);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->headerBox()->text(), "Acm");
    EXPECT_EQ(report->footerBox()->text(), "set by the program!");
}

TEST_F(ReportWindow, ChangeFontWritesTheFiveKeysAndDrawsTheButtonInTheFont)
{
    // A colour and a character set of the file's own are carried through a change.
    WriteSettingsFile(f.settingsFile(), "ReportFontColor=255\r\nReportFontCharSet=162\r\n");
    TAppForm &w = openMain();
    TFormPDF *report = openReport(w);
    ASSERT_NE(report, nullptr);
    const QFont shown = report->changeFontButton()->font();
    EXPECT_EQ(shown.family(), ReportFace("Consolas"));
    EXPECT_EQ(shown.pointSize(), 10);

    QFont chosen(ReportFace("DejaVu Sans"));
    chosen.setPointSize(14);
    chosen.setBold(true);
    chosen.setItalic(true);
    // fontAnswer is what the recording font dialog returns; fontDialogs records the font each
    // dialog was opened with.
    f.log->fontAnswer = chosen;
    report->changeFontButton()->click();
    ASSERT_EQ(f.log->fontDialogs.size(), 1u);
    EXPECT_EQ(f.log->fontDialogs[0].family(), shown.family()) << "the dialog starts at the font";
    EXPECT_EQ(f.log->fontDialogs[0].pointSize(), 10);
    // Name, size and style come from the chosen font (bold with italic is stored as 3), while
    // colour and character set keep the values the file held.
    EXPECT_EQ(stored("ReportFontName"), chosen.family());
    EXPECT_EQ(stored("ReportFontSize"), "14");
    EXPECT_EQ(stored("ReportFontStyle"), "3");
    EXPECT_EQ(stored("ReportFontColor"), "255");
    EXPECT_EQ(stored("ReportFontCharSet"), "162");
    EXPECT_EQ(report->changeFontButton()->font().family(), chosen.family());
    EXPECT_EQ(report->changeFontButton()->font().pointSize(), 14);
    EXPECT_TRUE(report->changeFontButton()->font().bold());
    // The stored colour 255 draws the button text in red.
    EXPECT_EQ(report->changeFontButton()->palette().color(QPalette::ButtonText), QColor(255, 0, 0));

    // Cancelled: nothing changes.
    f.log->fontAnswer.reset();
    report->changeFontButton()->click();
    // The second dialog still opens at the 14 points the first change set.
    EXPECT_EQ(f.log->fontDialogs.back().pointSize(), 14);
    EXPECT_EQ(stored("ReportFontSize"), "14");
    EXPECT_EQ(report->changeFontButton()->font().pointSize(), 14);
    report->close();

    // A new window reads the font from the settings.
    TFormPDF *again = openReport(w);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->changeFontButton()->font().family(), chosen.family());
    EXPECT_EQ(again->changeFontButton()->font().pointSize(), 14);
    EXPECT_TRUE(again->changeFontButton()->font().italic());
}

TEST_F(ReportWindow, ExportWritesThePdfOffTheGuiThreadThenOpensIt)
{
    TAppForm &w = openMain();
    TFormPDF *report = openReport(w);
    ASSERT_NE(report, nullptr);
    // The answer has no extension, yet the file checked below is out.pdf, so .pdf is added to it.
    f.log->fileAnswers = {file("out")};
    report->exportButton()->click();
    ASSERT_EQ(f.log->fileDialogs.size(), 1u);
    const FileDialogRequest &dialog = f.log->fileDialogs[0];
    EXPECT_TRUE(dialog.save);
    EXPECT_EQ(dialog.fileName, "report.pdf");
    EXPECT_EQ(dialog.defaultExtension, "pdf");
    EXPECT_EQ(dialog.filters, "PDF File (*.pdf)");
    // Handed to a worker: nothing is back on the GUI thread yet.
    EXPECT_TRUE(w.exports()->isBusy());
    EXPECT_TRUE(f.log->openedUrls.isEmpty());

    ASSERT_TRUE(WaitUntil([&] { return !w.exports()->isBusy(); }));
    // With a hundred anchors both sections fill three pages; the file is then opened as a local
    // file URL, with no message shown.
    EXPECT_EQ(PdfPageCount(file("out.pdf")), 3) << "both sections, a hundred anchors";
    EXPECT_EQ(f.log->openedUrls, QList<QUrl>{QUrl::fromLocalFile(file("out.pdf"))});
    EXPECT_TRUE(f.log->messages.empty());
}

TEST_F(ReportWindow, TheCheckBoxesChooseTheSections)
{
    TAppForm &w = openMain();
    TFormPDF *report = openReport(w);
    ASSERT_NE(report, nullptr);
    const struct {
        bool audit;
        bool anchors;
        int pages;
    } cases[] = {
        {false, false, 1}, // start URL and summary
        {true, false, 1},  // a few audit lines
        {false, true, 3},  // a hundred anchor lines
    };
    // One window exports repeatedly; exportTo waits for each job to end before the next case
    // changes the boxes.
    for (const auto &c : cases) {
        report->auditBox()->setChecked(c.audit);
        report->anchorsBox()->setChecked(c.anchors);
        const QString name = file(QStringLiteral("report-%1-%2.pdf").arg(c.audit).arg(c.anchors));
        exportTo(w, report, name);
        EXPECT_EQ(PdfPageCount(name), c.pages) << c.audit << c.anchors;
    }
}

TEST_F(ReportWindow, WhatCannotBeDoneIsSaidAndNothingIsOpened)
{
    TAppForm &w = openMain();
    TFormPDF *report = openReport(w);
    ASSERT_NE(report, nullptr);

    exportTo(w, report, QString()); // the save dialog cancelled
    EXPECT_TRUE(f.log->messages.empty());
    // A cancelled dialog writes no PDF and shows no message.
    EXPECT_TRUE(QDir(f.settingsFolder()).entryList({"*.pdf"}).isEmpty());

    // Written, but no viewer starts: the message says where the file is.
    f.log->openUrlAnswer = false;
    exportTo(w, report, file("kept.pdf"));
    // The file is still written when no viewer opens it, and the one Information message gives its
    // path with native separators.
    EXPECT_GT(PdfPageCount(file("kept.pdf")), 0);
    ASSERT_EQ(f.log->messages.size(), 1u);
    EXPECT_EQ(f.log->messages[0].icon, MessageIcon::Information);
    EXPECT_TRUE(f.log->messages[0].text.contains(QDir::toNativeSeparators(file("kept.pdf"))))
        << f.log->messages[0].text.toStdString();

    // Not writable: an error naming the file and the reason; nothing to open.
    f.log->openUrlAnswer = true;
    f.log->openedUrls.clear();
    // A path inside a folder that does not exist cannot be created.
    const QString unwritable = file("no such folder/r.pdf");
    exportTo(w, report, unwritable);
    ASSERT_EQ(f.log->messages.size(), 2u);
    EXPECT_EQ(f.log->messages[1].icon, MessageIcon::Error);
    // The error starts with the native path and two carriage returns; the size check below only
    // proves some reason text follows.
    EXPECT_TRUE(f.log->messages[1].text.startsWith(QDir::toNativeSeparators(unwritable) + "\r\r"));
    EXPECT_GT(f.log->messages[1].text.size(), unwritable.size() + 2) << "with the reason";
    EXPECT_TRUE(f.log->openedUrls.isEmpty());
    EXPECT_FALSE(QFile::exists(unwritable));
}

TEST_F(ReportWindow, ClosingTheWindowDuringTheWriteStillReportsTheOutcome)
{
    TAppForm &w = openMain();
    QPointer<TFormPDF> report = openReport(w);
    ASSERT_TRUE(report);
    f.log->fileAnswers = {file("late.pdf")};
    report->exportButton()->click();
    // Asserting busy makes sure the window is closed while the worker is still writing.
    ASSERT_TRUE(w.exports()->isBusy());
    report->close();
    // Runs the deferred delete so the window is really gone before the job ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(report.isNull());
    ASSERT_TRUE(WaitUntil([&] { return !w.exports()->isBusy(); }));
    // The file is still opened after the window that started the job has been deleted.
    EXPECT_EQ(f.log->openedUrls, QList<QUrl>{QUrl::fromLocalFile(file("late.pdf"))});
}

namespace
{

// A site whose second page answers only once the test lets it, so a crawl can be watched
// while it runs.
class ReportCommand : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        site.get("/", Respond(200, "<html><head><title>Home</title></head><body>"
                                   "<a href=\"/held\">held</a></body></html>"));
        // The handler checks released every 10 ms for at most 500 rounds, about five seconds, then
        // answers anyway, so a never-released request still ends.
        site.get("/held", [this](const httplib::Request &, httplib::Response &res) {
            for (int i = 0; i < 500 && !released; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("<html><title>Held</title></html>", "text/html");
        });
        site.start();
    }
    // Releasing here lets a held request finish before the members are destroyed.
    void TearDown() override { released = true; }

    void crawl(TAppForm &w)
    {
        // Reset before each crawl so every run is held again at /held.
        released = false;
        w.urlRow()->setUrlText(site.url());
        w.urlRow()->startButton()->click();
    }
    static bool idle(TAppForm &w) { return w.runControl()->state() == RunControl::State::Idle; }
    static int reportWindows(TAppForm &w) { return w.findChildren<TFormPDF *>().size(); }

    // Members are destroyed in reverse order, so the window fixture goes first, then released,
    // then the server.
    LocalHttpServer site;
    std::atomic<bool> released{false};
    WindowFixture f;
};

} // namespace

TEST_F(ReportCommand, OfferedAfterACrawlEndsButNotWhileOneRuns)
{
    TAppForm &w = f.open();
    QPushButton *button = w.tabs()->exportReportButton();
    QAction *entry = w.menu().exportReport;
    // A fresh window has nothing to report, so the button starts disabled.
    EXPECT_FALSE(button->isEnabled()) << "nothing to report at the start";
    entry->trigger();
    EXPECT_EQ(f.log->beeps, 1) << "the menu entry only beeps";
    EXPECT_EQ(reportWindows(w), 0);

    // Two runs show that the command is withdrawn again when a new crawl starts after one has
    // ended.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        crawl(w);
        ASSERT_FALSE(idle(w));
        EXPECT_FALSE(button->isEnabled());
        const int beeps = f.log->beeps;
        entry->trigger();
        EXPECT_EQ(f.log->beeps, beeps + 1);
        EXPECT_EQ(reportWindows(w), 0);

        // Lets /held answer so the crawl can end.
        released = true;
        ASSERT_TRUE(WaitUntil([&] { return idle(w); }));
        EXPECT_TRUE(button->isEnabled());
        entry->trigger();
        EXPECT_EQ(reportWindows(w), 1) << "the menu entry opens the window";
        // Closing and flushing the deferred delete leaves no report window for the next run's
        // count.
        w.findChild<TFormPDF *>()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
