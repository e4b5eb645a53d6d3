/*
 * Fills an AppEnvironment for the running program and decides what its command line asks for.
 */
#include "app_environment.h"

#include "program_files.h"
#include "settings/settings_folder.h"
#include "store/store_files.h"
#include "translation/language_files.h"
#include "translation/ui_language.h"

#include <QCoreApplication>

namespace pw
{

AppEnvironment AppEnvironment::forRunningProgram(const QStringList &arguments)
{
    AppEnvironment env;
    env.programPath = QCoreApplication::applicationFilePath();
    env.settingsFolder = ChooseSettingsFolder();
    env.templatePath = DefaultTemplatePath();
    env.languageFolder = defaultLanguageFolder();
    env.userGuidePath = UserGuidePath();
    env.uiLanguageId = userInterfaceLanguageId();
    env.commandLine = JoinedCommandLine(arguments);
    return env;
}

QString JoinedCommandLine(const QStringList &arguments)
{
    // mid(1) drops the program name. {"pw", "My", "Site.pwp"} gives "My Site.pwp", and no
    // arguments give an empty line.
    return arguments.mid(1).join(QLatin1Char(' ')).trimmed();
}

CommandLineAction CommandLineActionOf(const QString &commandLine)
{
    if (commandLine.isEmpty())
        return CommandLineAction::None;
    if (commandLine.toLower().startsWith(QLatin1String("http")))
        return CommandLineAction::Crawl;
    return CommandLineAction::LoadProject;
}

} // namespace pw
