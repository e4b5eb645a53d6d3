// pagewarden-cli: the headless front end. Everything happens in run().
#include "cli.h"
#include "memory_tuning.h"
#include "runtime_folder.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <cstring>
#include <memory>

namespace
{

// The PDF report measures and draws text, which needs a GUI application object; every other
// command runs without one.
bool wantsReport(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--report", 8) == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    pw::TuneMemoryForCrawling();
    std::unique_ptr<pw::cli::PrivateRuntimeFolder> runtimeFolder; // outlives the application
    std::unique_ptr<QCoreApplication> app;
    if (wantsReport(argc, argv)) {
        // The program never shows a window, so it needs no display either.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        runtimeFolder = std::make_unique<pw::cli::PrivateRuntimeFolder>();
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    return pw::cli::run(QCoreApplication::arguments().mid(1), out, err);
}
