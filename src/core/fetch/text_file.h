#pragma once

#include "fetch/fetch_result.h"

#include <QString>

namespace pw
{

// A local file read as text: by its byte-order mark, else as UTF-8 when that decodes, else as
// Windows-1252; lines joined with CR LF after every line. Empty when the file cannot be read or
// holds more than kFetchSizeLimit bytes.
QString ReadTextFile(const QString &path);

// A local page as the crawl takes it, with the fetch's size limit: the text of ReadTextFile and
// the status 200 (a file has no status of its own), or for a file past the limit what a fetch
// gives a body cut off there: kStatusTooLarge, no body, the same message. No more than the
// limit is read from disk.
FetchResult ReadPageFile(const QString &path);

} // namespace pw
