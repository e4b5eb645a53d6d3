#include "export/export_kind.h"

#include "export/internal_urls_export.h"
#include "export/list_export.h"
#include "export/signal_exports.h"
#include "export/sitemap_export.h"
#include "export/with_urls_export.h"

#include <utility>

namespace pw
{

std::optional<ExportRequest> ParseExportKind(const QString &text)
{
    static const std::pair<const char *, ExportKind> names[] = {
        {"sitemap", ExportKind::Sitemap},
        {"internal-urls", ExportKind::InternalUrls},
        {"links", ExportKind::Links},
        {"titles", ExportKind::Titles},
        {"descriptions", ExportKind::Descriptions},
        {"anchors", ExportKind::Anchors},
        {"h1", ExportKind::H1},
        {"h2", ExportKind::H2},
        {"h3", ExportKind::H3},
        {"h4", ExportKind::H4},
        {"categories", ExportKind::Categories},
        {"titles-with-urls", ExportKind::TitlesWithUrls},
        {"descriptions-with-urls", ExportKind::DescriptionsWithUrls},
        {"indexability", ExportKind::Indexability},
        {"redirects", ExportKind::Redirects},
        {"images-missing-alt", ExportKind::ImagesMissingAlt},
    };
    const QLatin1String backlinks("backlinks:");
    if (text.startsWith(backlinks)) {
        const QString link = text.mid(backlinks.size());
        if (link.isEmpty())
            return std::nullopt;
        return ExportRequest{ExportKind::Backlinks, link};
    }
    for (const auto &[name, kind] : names) {
        if (text == QLatin1String(name))
            return ExportRequest{kind, {}};
    }
    return std::nullopt;
}

namespace
{

ExportOutcome TwoForm(const QString &fileName, const TwoFormExport &lists)
{
    return {TwoFormFileBytes(fileName, lists), {}};
}

ExportOutcome Grouped(const QString &fileName, GroupedListKind kind, const GroupedList &rows,
                      QChar separator)
{
    return TwoForm(fileName, GroupedListExport(kind, rows, separator));
}

} // namespace

ExportOutcome BuildExport(const ExportRequest &request, const QString &fileName,
                          const ResultSnapshot &s, ExportLookup &lookup, QChar separator)
{
    switch (request.kind) {
    case ExportKind::Sitemap: {
        QStringList errors;
        ExportOutcome out = SitemapExport(fileName, SitemapPages(s.internalUrls, lookup, &errors));
        out.errors << errors;
        return out;
    }
    case ExportKind::InternalUrls:
        return InternalUrlsExport(fileName, s.internalUrls, lookup, separator, request.wide);
    case ExportKind::Indexability:
    case ExportKind::Redirects:
    case ExportKind::ImagesMissingAlt: {
        QStringList errors;
        const TwoFormExport lists =
            request.kind == ExportKind::Indexability
                ? IndexabilityExport(s.internalUrls, lookup, separator, &errors)
            : request.kind == ExportKind::Redirects
                ? RedirectsExport(lookup, separator, &errors)
                : ImagesMissingAltExport(s.internalUrls, lookup, separator, &errors);
        ExportOutcome out = TwoForm(fileName, lists);
        out.errors << errors;
        return out;
    }
    case ExportKind::Links:
        return TwoForm(fileName, LinksExport(s.foundLinks, separator));
    case ExportKind::Backlinks: {
        QString error;
        const std::vector<LinkSource> sources = lookup.linkSources(request.link, &error);
        ExportOutcome out = TwoForm(fileName, BacklinksExport(sources, separator));
        if (!error.isEmpty())
            out.errors << ExceptionMessage(error);
        return out;
    }
    case ExportKind::Titles:
        return Grouped(fileName, GroupedListKind::Titles, s.titles, separator);
    case ExportKind::Descriptions:
        return Grouped(fileName, GroupedListKind::Descriptions, s.descriptions, separator);
    case ExportKind::Anchors:
        return Grouped(fileName, GroupedListKind::Anchors, s.anchors, separator);
    case ExportKind::H1:
        return Grouped(fileName, GroupedListKind::H1, s.h1Tags, separator);
    case ExportKind::H2:
        return Grouped(fileName, GroupedListKind::H2, s.h2Tags, separator);
    case ExportKind::H3:
        return Grouped(fileName, GroupedListKind::H3, s.h3Tags, separator);
    case ExportKind::H4:
        return Grouped(fileName, GroupedListKind::H4, s.h4Tags, separator);
    case ExportKind::Categories:
        return TwoForm(fileName, CategoriesExport(s.categories, separator));
    case ExportKind::TitlesWithUrls:
        return TitlesWithUrlsExport(s.titles, lookup, separator);
    case ExportKind::DescriptionsWithUrls:
        return DescriptionsWithUrlsExport(s.descriptions, lookup, separator);
    }
    return {};
}

} // namespace pw
