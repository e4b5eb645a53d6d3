#pragma once

#include <QString>

namespace pw
{

// A local file read as text: by its byte-order mark, else as UTF-8 when that decodes, else as
// Windows-1252; lines joined with CR LF after every line. Empty when the file cannot be read.
QString ReadTextFile(const QString &path);

} // namespace pw
