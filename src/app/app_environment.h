#pragma once

#include <QString>
#include <QStringList>

namespace pw
{

// Where a window finds its files and what it was started with. The program fills it from its
// own folder and command line; tests point it at temporary folders.
struct AppEnvironment {
    QString programPath;    // the executable, for further instances
    QString settingsFolder; // settings.ini, history.txt, the working databases
    QString templatePath;   // empty.db
    QString languageFolder; // "Languages"
    QString userGuidePath;  // user-guide.html, opened by "Online Help"
    int uiLanguageId = 0;   // the Windows language identifier of the user's interface language
    QString commandLine;    // the arguments joined by single blanks and trimmed

    static AppEnvironment forRunningProgram(const QStringList &arguments);
};

// The arguments after the program name joined by single blanks and trimmed, so a project path
// with blanks need not be quoted.
QString JoinedCommandLine(const QStringList &arguments);

// What the command line asks for: nothing, a crawl of a URL, or the load of a project file.
enum class CommandLineAction { None, Crawl, LoadProject };
CommandLineAction CommandLineActionOf(const QString &commandLine);

} // namespace pw
