// Takes a picture of the report settings window:
//
//   pagewarden_report_settings_screenshot OUT.png [KEY=VALUE ...]
//
// Each KEY=VALUE is a line of settings.ini (ReportFontName=..., ReportFontStyle=1, ...);
// PAGEWARDEN_LANGUAGE=German.lang.txt shows the window in that language. Run it under a
// virtual display (xvfb-run) to get the real fonts and style.
#include "export_control.h"
#include "report_settings_window.h"
#include "tool_window.h"

#include <QApplication>
#include <QPixmap>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [KEY=VALUE ...]\n", argv[0]);
        return 2;
    }
    QByteArray settings = "LanguageFile=" + qgetenv("PAGEWARDEN_LANGUAGE") + "\r\n";
    for (const QString &line : args.mid(2))
        settings += line.toUtf8() + "\r\n";
    pw::tools::ToolWindow tool(QString(), settings);
    pw::TAppForm &window = tool.window();
    window.show();
    tool.waitUntilSettled(5000);
    pw::TFormPDF *report =
        pw::OpenReportSettings(window.desktop(), window.settings(), *window.exports(), &window);
    tool.waitUntilSettled(1000);
    if (!report->grab().save(args.at(1))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(1)));
        return 1;
    }
    return 0;
}
