// Takes two pictures of the language window: the window itself and its open language list.
//
//   pagewarden_language_screenshot OUT-PREFIX [LANGUAGE-FOLDER [LANGUAGE-FILE]]
//
// writes OUT-PREFIX-window.png and OUT-PREFIX-list.png. The folder defaults to the built
// Languages folder; LANGUAGE-FILE (German.lang.txt, ...) is the language shown as loaded. Run it
// under a virtual display (xvfb-run) to get the real fonts and style.
#include "desktop.h"
#include "language_window.h"
#include "translation/language_files.h"
#include "translation/translation.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPixmap>
#include <QThread>
#include <cstdio>

namespace
{

void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

bool save(const QPixmap &picture, const QString &path)
{
    if (picture.save(path))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s OUT-PREFIX [LANGUAGE-FOLDER [LANGUAGE-FILE]]\n", argv[0]);
        return 2;
    }
    const QString folder = args.size() > 2 ? args.at(2) : pw::defaultLanguageFolder();
    pw::InitLanguage(args.value(3), folder, 1033);

    pw::QtDesktop desktop;
    pw::TTranslateForm window(desktop);
    window.show();
    settle(500);
    const bool windowSaved = save(window.grab(), args.at(1) + QStringLiteral("-window.png"));

    window.languageList()->showPopup();
    settle(500);
    QWidget *popup = window.languageList()->view()->window();
    const bool listSaved = save(popup->grab(), args.at(1) + QStringLiteral("-list.png"));
    return windowSaved && listSaved ? 0 : 1;
}
