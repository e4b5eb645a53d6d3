#pragma once

#include <QStringList>
#include <QTextStream>

namespace pw::cli
{

// "pagewarden-cli crawl": words are the arguments after "crawl". Returns the exit status.
int RunCrawlCommand(const QStringList &words, QTextStream &out, QTextStream &err);

} // namespace pw::cli
