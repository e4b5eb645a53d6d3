#pragma once

#include "analyze/image_scan.h"
#include "analyze/meta_tag_scan.h"

#include <QByteArray>
#include <QChar>
#include <QStringList>
#include <vector>

namespace pw
{

// The analyzer's files: UTF-8 without a byte-order mark, CR LF after every line, no header line.
// The two lists are CSV (CsvQuoteField, joined by the separator): image, alt, title; and
// attribute, value.
QByteArray ImagesCsv(const std::vector<ImageRow> &rows, QChar separator);
QByteArray MetaTagsCsv(const std::vector<MetaTagRow> &rows, QChar separator);
// The word list, one word per line.
QByteArray WordListFile(const QStringList &words);

} // namespace pw
