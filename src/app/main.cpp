// The desktop program: the application object, the main window, the message loop.
#include "app_environment.h"
#include "desktop.h"
#include "main_window.h"
#include "memory_tuning.h"
#include "version.h"

#include <QApplication>

int main(int argc, char **argv)
{
    pw::TuneMemoryForCrawling();
    QApplication app(argc, argv);
    QApplication::setApplicationName(pw::productName());
    QApplication::setOrganizationName(pw::companyName());
    QApplication::setApplicationVersion(pw::productVersion());

    pw::TAppForm window(pw::AppEnvironment::forRunningProgram(QApplication::arguments()),
                        std::make_unique<pw::QtDesktop>());
    window.showAsStored();
    return app.exec();
}
