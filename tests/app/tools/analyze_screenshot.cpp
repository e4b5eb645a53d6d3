// Takes pictures of the page analyzer window, one per tab, after "Analyze URL..." on the
// Start button's menu:
//
//   pagewarden_analyze_screenshot OUT-PREFIX URL [CONVERSION-HOST]
//
// writes OUT-PREFIX-0.png (Analyze) to OUT-PREFIX-5.png (Words). Run it under a virtual display
// (xvfb-run) to get the real fonts and style.
#include "analyze_window.h"
#include "tool_window.h"
#include "url_row.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QPixmap>
#include <QTabWidget>
#include <QTableView>
#include <cstdio>

namespace
{

// Keeps the event loop running for ms milliseconds, processing events for up to 20 ms per call.
void RunFor(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Waits up to two minutes for the analyzer to become idle, then runs 300 ms more so repaints land
// before a grab. Returns false on a timeout.
bool WaitIdle(const pw::TAnalyzeForm &form)
{
    const QDeadlineTimer deadline(120000);
    while (form.busy() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    RunFor(300);
    return !form.busy();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: %s OUT-PREFIX URL [CONVERSION-HOST]\n", argv[0]);
        return 2;
    }
    // Without a third argument the conversion host is OFF; either way it reaches the tool window
    // as a TextConversionHost line of settings text.
    const QByteArray host = args.size() > 3 ? args.at(3).toUtf8() : QByteArray("OFF");
    pw::tools::ToolWindow tool(QString(), "TextConversionHost=" + host + "\r\n");
    pw::TAppForm &window = tool.window();
    window.show();
    window.urlRow()->setUrlText(args.at(2));
    window.urlRow()->analyzeItem()->trigger();
    // The analyzer opens as a child of the main window, and exactly one is expected.
    const QList<pw::TAnalyzeForm *> forms = window.findChildren<pw::TAnalyzeForm *>();
    if (forms.size() != 1) {
        std::fprintf(stderr, "no analyzer window opened\n");
        return 1;
    }
    pw::TAnalyzeForm &form = *forms.first();
    // Every picture is taken at the same 1000 by 700 size.
    form.resize(1000, 700);
    if (!WaitIdle(form))
        return 1;
    for (int tab = 0; tab < form.tabs()->count(); ++tab) {
        form.tabs()->setCurrentIndex(tab);
        if (!WaitIdle(form))
            return 1;
        // On the Meta tags tab, the second row is selected when one exists, so the picture shows a
        // selection.
        if (tab == pw::TAnalyzeForm::MetaTagsTab && form.metaList()->model()->rowCount() > 1) {
            form.metaList()->selectRow(1);
            RunFor(200);
        }
        // Tab index n is written to OUT-PREFIX-n.png; the exit code is 1 on any failure and 2 on
        // wrong usage.
        const QString file = QStringLiteral("%1-%2.png").arg(args.at(1)).arg(tab);
        if (!form.grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
