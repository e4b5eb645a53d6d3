#pragma once

#include "export/export_file.h"
#include "export/export_lookup.h"
#include "export/list_export.h"
#include "model/page_signals.h"
#include "model/records.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

namespace pw
{

// Every page with its signals: CSV with every PAGE_SIGNALS value; the plain form lists the
// pages that are not indexable. Look-up failures are added to *errors.
TwoFormExport IndexabilityExport(const std::vector<TInternalUrl> &pages, ExportLookup &lookup,
                                 QChar separator, QStringList *errors);
// Every redirect chain: CSV with start, hops, final URL and status, loop and the chain; the
// plain form lists the start URLs.
TwoFormExport RedirectsExport(ExportLookup &lookup, QChar separator, QStringList *errors);
// One row per image without alt text: the page and the image's src; the plain form lists the
// pages, each once.
TwoFormExport ImagesMissingAltExport(const std::vector<TInternalUrl> &pages, ExportLookup &lookup,
                                     QChar separator, QStringList *errors);

// The pages a sitemap lists: those answering 200 that the signals do not call non-indexable.
std::vector<TInternalUrl> SitemapPages(const std::vector<TInternalUrl> &pages, ExportLookup &lookup,
                                       QStringList *errors);

} // namespace pw
