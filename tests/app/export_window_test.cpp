// The export buttons and File > Export To File: the shared save dialog, then the core's
// exporters writing what the lists hold.
#include "export_control.h"
#include "refresh_controller.h"
#include "report_list.h"
#include "report_settings_window.h"
#include "result_tabs.h"
#include "url_row.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

namespace
{

// Follows each export from a button or menu entry to the written file. The test queues the save
// dialog's answer in the fixture's log, clicks, waits until the export control is no longer busy,
// and reads the file back. SetUp saves a two-page project whose second URL holds an ampersand and
// whose title holds a semicolon and double quotes, so XML, HTML and CSV escaping show in the
// output. Written files start with a UTF-8 byte-order mark and end each line with CR LF, and
// read() checks both. The CSV separator is taken from the export control.
class ExportWindow : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ProjectFile project;
        project.page("http://site.test/", "Home")
            .page("http://site.test/a?x=1&y=2", "Tom; \"Jerry\"", "200", 1)
            .link("http://site.test/", "http://site.test/a?x=1&y=2", "A")
            .link("http://site.test/a?x=1&y=2", "http://site.test/", "Home");
        QString error;
        // An ASSERT failing in SetUp stops the test body from running.
        ASSERT_TRUE(project.save(file("project.db"), &error)) << error.toStdString();
        f.environment.commandLine = file("project.db");
        TAppForm &w = f.open();
        // The window pointer is stored only once the links are listed and the refresh is idle, so
        // every test starts from filled lists.
        ASSERT_TRUE(WaitUntil([&] {
            return w.tabs()->list(ResultTab::Links)->model()->rowCount() == 2 &&
                   !w.refreshController()->isBusy();
        }));
        window = &w;
    }

    QString file(const QString &name) const { return QDir(f.settingsFolder()).filePath(name); }

    // Presses the button of an export with the given answer to its save dialog.
    QStringList exportTo(ExportKind kind, const QString &answer)
    {
        f.log->fileAnswers = {answer};
        window->tabs()->exportButton(kind)->click();
        finish();
        // An answer without an extension gets the one recorded for the last dialog, so "map" is
        // read back as map.xml.
        return read(WithDefaultExtension(answer, f.log->fileDialogs.back().defaultExtension));
    }

    // Lets the export under way build its file off the GUI thread and write it.
    void finish()
    {
        // EXPECT lets the caller go on; a missing file then reads as an empty list.
        EXPECT_TRUE(WaitUntil([&] { return !window->exports()->isBusy(); }));
    }

    // The lines of a written file after its byte-order mark; empty when there is no file.
    static QStringList read(const QString &path)
    {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = in.readAll();
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << path.toStdString();
        // A file ending in CR LF splits into a final empty element. takeLast removes it and, by
        // checking it, also checks the last line's ending.
        QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n");
        EXPECT_EQ(lines.takeLast(), "") << "every line ends with CR LF";
        return lines;
    }

    WindowFixture f;
    TAppForm *window = nullptr;
};

} // namespace

TEST_F(ExportWindow, SitemapFormFollowsTheChosenExtension)
{
    const QStringList xml = exportTo(ExportKind::Sitemap, file("map"));
    EXPECT_EQ(f.log->fileDialogs.back().filters, "XML File (*.xml);;HTML File (*.html)");
    ASSERT_EQ(xml.size(), 9);
    EXPECT_EQ(xml[0], "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    EXPECT_EQ(xml[6], "  <loc>http://site.test/a?x=1&amp;y=2</loc>");

    // The upper-case extension still picks the HTML form, where the href and the link text keep
    // the raw &.
    const QStringList html = exportTo(ExportKind::Sitemap, file("map.HTML"));
    EXPECT_TRUE(
        html.contains("  <a href=\"http://site.test/a?x=1&y=2\">http://site.test/a?x=1&y=2</a>"));

    // Cleared so the one message counted is the one about .htm.
    f.log->messages.clear();
    exportTo(ExportKind::Sitemap, file("map.htm"));
    EXPECT_FALSE(QFile::exists(file("map.htm"))) << "another extension writes nothing";
    ASSERT_EQ(f.log->messages.size(), 1u) << "and says so";
    EXPECT_EQ(f.log->messages[0].text, "Nothing was written to " + file("map.htm") +
                                           ": a sitemap is written as .xml or .html.");
}

TEST_F(ExportWindow, ListsWriteCsvOrThePlainFirstColumn)
{
    const QChar sep = window->exports()->separator();
    const QStringList csv = exportTo(ExportKind::Links, file("links.csv"));
    EXPECT_EQ(f.log->fileDialogs.back().filters, "CSV File (*.csv);;Text File (*.txt)");
    ASSERT_EQ(csv.size(), 3);
    // Header plus two rows, one per link target.
    EXPECT_EQ(csv[0], QStringList({"Link", "Type", "Count", "Status_Code"}).join(sep));

    // A .txt name writes only the first column with no header. The lines are sorted because their
    // order is not part of the check.
    QStringList plain = exportTo(ExportKind::Links, file("links.txt"));
    plain.sort();
    EXPECT_EQ(plain, QStringList({"http://site.test/", "http://site.test/a?x=1&y=2"}))
        << "no header, the targets only";

    const QStringList titles = exportTo(ExportKind::Titles, file("titles.csv"));
    // Inner quotes are doubled and the field is wrapped in quotes, followed by the count 1.
    EXPECT_TRUE(titles.contains("\"Tom; \"\"Jerry\"\"\"" + QString(sep) + "1"))
        << "a title with a double quote is always quoted";
}

TEST_F(ExportWindow, PerPageTableAndWithUrlsReadTheStore)
{
    const QChar sep = window->exports()->separator();
    // One header line and one line per page.
    const QStringList table = exportTo(ExportKind::InternalUrls, file("pages.csv"));
    ASSERT_EQ(table.size(), 3);
    EXPECT_TRUE(table[1].startsWith("http://site.test/" + QString(sep)));
    EXPECT_TRUE(table[1].contains(QString(sep) + "Home" + sep + "4" + sep));

    // "with URLs" gathers its lines first and writes CSV whatever the name.
    f.log->fileAnswers = {file("titles.txt")};
    window->tabs()->withUrlsItem(ExportKind::TitlesWithUrls)->trigger();
    finish();
    // Read under the exact name given, since the CSV is written whatever the extension.
    const QStringList withUrls = read(file("titles.txt"));
    ASSERT_EQ(withUrls.size(), 3);
    EXPECT_EQ(withUrls[0], QStringList({"Title", "Count", "URL"}).join(sep));
}

TEST_F(ExportWindow, MenuEntriesPressTheirButtonsAndCancelWritesNothing)
{
    f.log->fileAnswers = {file("from-menu.txt")};
    window->menu().exportLinks->trigger();
    finish();
    // The menu entry with a .txt name writes the plain form, one line per link target.
    EXPECT_EQ(read(file("from-menu.txt")).size(), 2);

    const size_t dialogs = f.log->fileDialogs.size();
    f.log->fileAnswers.clear(); // cancelled
    window->menu().exportAnchors->trigger();
    // A dialog still opens and counts; cancelling it leaves no CSV in the folder.
    EXPECT_EQ(f.log->fileDialogs.size(), dialogs + 1);
    EXPECT_EQ(QDir(f.settingsFolder()).entryList({"*.csv"}).size(), 0);

    // A loaded project can be reported on: the entry opens the report settings window.
    window->menu().exportReport->trigger();
    // No beep means the entry was not refused.
    EXPECT_EQ(f.log->beeps, 0);
    EXPECT_EQ(window->findChildren<TFormPDF *>().size(), 1);
}

TEST_F(ExportWindow, WhileAFileIsBuiltTheCursorIsBusyAndInputWaits)
{
    UrlRow *urlRow = window->urlRow();
    const QString typed = urlRow->urlText();
    QLineEdit *urlBox = urlRow->urlBox()->lineEdit();
    urlBox->end(false); // typing appends
    f.log->fileAnswers = {file("links.csv")};
    window->tabs()->exportButton(ExportKind::Links)->click();
    // The file is built off the GUI thread: nothing has been handed back yet.
    ASSERT_TRUE(window->exports()->isBusy());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    const size_t dialogs = f.log->fileDialogs.size();
    // While busy, the second button opens no dialog.
    window->tabs()->exportButton(ExportKind::Titles)->click();
    EXPECT_EQ(f.log->fileDialogs.size(), dialogs) << "one export at a time";
    QTest::keyClicks(urlBox, "x");
    EXPECT_EQ(urlRow->urlText(), typed) << "typing is swallowed";

    finish();
    EXPECT_EQ(read(file("links.csv")).size(), 3);
    // The wait cursor is removed once the export has finished.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QTest::keyClicks(urlBox, "x");
    EXPECT_EQ(urlRow->urlText(), typed + "x");
}

TEST_F(ExportWindow, AFileThatCannotBeWrittenIsNamedWithTheReason)
{
    // A folder with the file's name, so opening it for writing fails.
    ASSERT_TRUE(QDir().mkpath(file("taken.csv")));
    const struct {
        ExportKind kind;
        QString name;
        QString reason;
    } cases[] = {
        {ExportKind::Links, file("no such folder/links.csv"), "No such file or directory"},
        {ExportKind::Titles, file("taken.csv"), "directory"},
        {ExportKind::InternalUrls, file("no such folder/pages.csv"), "No such file or directory"},
        {ExportKind::Sitemap, file("no such folder/map.xml"), "No such file or directory"},
    };
    for (const auto &c : cases) {
        f.log->messages.clear();
        f.log->fileAnswers = {c.name};
        window->tabs()->exportButton(c.kind)->click();
        finish();
        ASSERT_EQ(f.log->messages.size(), 1u) << c.name.toStdString();
        EXPECT_EQ(f.log->messages[0].icon, MessageIcon::Error);
        const QString text = f.log->messages[0].text;
        // The message is the native path, two CRs, then the system's reason, compared without
        // regard to case.
        EXPECT_TRUE(text.startsWith(QDir::toNativeSeparators(c.name) + "\r\r"))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(c.reason, Qt::CaseInsensitive)) << text.toStdString();
    }
    // A failed write does not create the folder.
    EXPECT_FALSE(QFile::exists(file("no such folder")));
}
