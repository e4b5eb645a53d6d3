#pragma once

#include <QStringList>
#include <QTextStream>

namespace pw::cli
{

// "pagewarden-cli crawl": words are the arguments after "crawl". Returns the exit status.
int RunCrawlCommand(const QStringList &words, QTextStream &out, QTextStream &err);

// The usage line and the full help of the crawl command.
QString CrawlUsage();
QString CrawlHelp();

} // namespace pw::cli
