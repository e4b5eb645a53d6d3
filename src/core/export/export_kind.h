#pragma once

#include "export/export_file.h"
#include "export/export_lookup.h"
#include "model/result_snapshot.h"

#include <QChar>
#include <QString>
#include <optional>

namespace pw
{

// The list and sitemap exports, by the names a command line uses for them.
enum class ExportKind {
    Sitemap,
    InternalUrls,
    Links,
    Backlinks, // the sources of one link
    Titles,
    Descriptions,
    Anchors,
    H1,
    H2,
    H3,
    H4,
    Categories,
    TitlesWithUrls,
    DescriptionsWithUrls,
    Indexability,
    Redirects,
    ImagesMissingAlt,
};

struct ExportRequest {
    ExportKind kind = ExportKind::Sitemap;
    QString link;      // the link whose sources Backlinks writes
    bool wide = false; // InternalUrls: the Indexability columns too
};

// "sitemap", "internal-urls", "links", "backlinks:LINK", "titles", "descriptions", "anchors",
// "h1".."h4", "categories", "titles-with-urls", "descriptions-with-urls", "indexability",
// "redirects", "images-missing-alt"; nothing for any other text (and for "backlinks:" without a
// link).
std::optional<ExportRequest> ParseExportKind(const QString &text);

// The bytes that export writes for a file of that name, from the snapshot and the store. The
// sitemap lists only the pages answering 200 that are not known to be non-indexable.
ExportOutcome BuildExport(const ExportRequest &request, const QString &fileName,
                          const ResultSnapshot &snapshot, ExportLookup &lookup, QChar separator);

} // namespace pw
