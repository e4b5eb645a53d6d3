// The desktop program: the application object, the main window, the message loop.
#include "app_environment.h"
#include "desktop.h"
#include "main_window.h"
#include "memory_tuning.h"
#include "program_info.h"
#include "termination_signals.h"
#include "version.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    // Help and version are answered before any window system is needed, so they also work
    // on a machine without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (const std::optional<QString> info = pw::ProgramInfoText(arguments)) {
        std::fputs(info->toLocal8Bit().constData(), stdout);
        return 0;
    }

    pw::TuneMemoryForCrawling();
    QApplication app(argc, argv);
    QApplication::setApplicationName(pw::productName());
    QApplication::setOrganizationName(pw::companyName());
    QApplication::setApplicationVersion(pw::productVersion());
    pw::QuitOnTerminationSignals();

    pw::TAppForm window(pw::AppEnvironment::forRunningProgram(QApplication::arguments()),
                        std::make_unique<pw::QtDesktop>());
    window.showAsStored();
    return app.exec();
}
