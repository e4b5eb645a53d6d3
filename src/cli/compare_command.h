#pragma once

#include <QStringList>
#include <QTextStream>

namespace pw::cli
{

// pagewarden-cli compare OLD.db NEW.db [--csv FILE]: words are those after "compare".
int RunCompareCommand(const QStringList &words, QTextStream &out, QTextStream &err);

} // namespace pw::cli
