#pragma once

#include <QStringList>
#include <QTextStream>

namespace pw::cli
{

// "pagewarden-cli analyze URL ...": fetches one page, prints the page analyzer's findings and
// writes the files asked for. Returns the exit status.
int RunAnalyzeCommand(const QStringList &words, QTextStream &out, QTextStream &err);

} // namespace pw::cli
