#pragma once

#include "export/export_file.h"
#include "export/export_lookup.h"
#include "model/records.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace pw
{

enum class InternalUrlsForm { Table, Plain };

// ".csv" writes the per-page table, ".txt" the plain URL list (any case); any other name nothing.
std::optional<InternalUrlsForm> InternalUrlsFormFor(const QString &fileName);

// The text up to the first CR LF pair; the whole text when it has none.
QString FirstLine(const QString &text);

// The twelve-column table: header, then one line per page in page-list order, each joined with
// that page's first PAGES row. A failed look-up adds its message to *errors and writes the row
// with empty texts and lengths of 0. wide adds the Indexability columns of the page signals.
QStringList InternalUrlsTableLines(const std::vector<TInternalUrl> &pages, ExportLookup &lookup,
                                   QChar separator, QStringList *errors, bool wide = false);

QStringList InternalUrlsPlainLines(const std::vector<TInternalUrl> &pages);

// "Export Internal URLs..." for that file name. The look-ups run only for the table.
ExportOutcome InternalUrlsExport(const QString &fileName, const std::vector<TInternalUrl> &pages,
                                 ExportLookup &lookup, QChar separator, bool wide = false);

} // namespace pw
