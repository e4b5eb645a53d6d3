#pragma once

#include "export/export_file.h"
#include "export/export_lookup.h"
#include "model/result_snapshot.h"

#include <QChar>
#include <QStringList>

namespace pw
{

// "Export Titles with URLs..." and "Export Descriptions with URLs...": header "Title" (or
// "Description"), "Count", "URL"; then, per list row in display order, one line per page that
// carries exactly that caption and whose URL is not blank. A failed look-up adds its message to
// *errors and the export goes on with the next row.
QStringList TitlesWithUrlsLines(const GroupedList &titles, ExportLookup &lookup, QChar separator,
                                QStringList *errors);
QStringList DescriptionsWithUrlsLines(const GroupedList &descriptions, ExportLookup &lookup,
                                      QChar separator, QStringList *errors);

// Always the CSV lines, whatever the file name's extension.
ExportOutcome TitlesWithUrlsExport(const GroupedList &titles, ExportLookup &lookup,
                                   QChar separator);
ExportOutcome DescriptionsWithUrlsExport(const GroupedList &descriptions, ExportLookup &lookup,
                                         QChar separator);

} // namespace pw
