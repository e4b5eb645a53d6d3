#pragma once

#include <QStringList>
#include <QTextStream>

namespace pw::cli
{

// pagewarden-cli why PROJECT.db URL: why the project's crawl left a URL out (each reason with
// its rule, how many links led there) and the pages that link there.
int RunWhyCommand(const QStringList &words, QTextStream &out, QTextStream &err);

} // namespace pw::cli
