#pragma once

#include <QStringList>
#include <QTextStream>

namespace pw::cli
{

// "pagewarden-cli open PROJECT.db ...": loads a saved project without crawling and writes the
// outputs asked for. Returns the exit status.
int RunOpenCommand(const QStringList &words, QTextStream &out, QTextStream &err);

} // namespace pw::cli
