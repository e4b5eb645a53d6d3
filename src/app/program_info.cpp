/*
 * Decides whether the desktop program's command line asks only for its help or its version, and
 * returns that text ready to print, or none so that the window starts.
 */
#include "program_info.h"

#include "version.h"

namespace pw
{

namespace
{

const char kHelp[] = R"(usage: pagewarden [URL | PROJECT.db]

Opens the Pagewarden window, which crawls a website and audits its on-page SEO.

  URL         a text that starts with "http": the window puts it into the URL box and crawls
              it at once, with the options of settings.ini
  PROJECT.db  any other text: the window opens that saved project
  (nothing)   the window opens idle

The arguments are joined by single blanks and trimmed, so a path with blanks need not be
quoted. Every instance has a working database of its own; the instances started from one folder
share its settings.ini and history.txt.

  --help      show this help and exit
  --version   show the version and exit

For crawls, audits and exports without a window, use pagewarden-cli (pagewarden-cli --help).
)";

} // namespace

std::optional<QString> ProgramInfoText(const QStringList &arguments)
{
    // Two entries mean the program name and one option; a list like "pagewarden", "--help", "x"
    // has three entries and gives none.
    if (arguments.size() != 2)
        return std::nullopt;
    const QString &option = arguments.at(1);
    if (option == QLatin1String("--help") || option == QLatin1String("-h"))
        return QString::fromUtf8(kHelp);
    // The version line ends in a newline, as the help text does.
    if (option == QLatin1String("--version"))
        return productName() + QLatin1Char(' ') + productVersion() + QLatin1Char('\n');
    return std::nullopt;
}

} // namespace pw
