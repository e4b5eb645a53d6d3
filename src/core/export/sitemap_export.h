#pragma once

#include "export/export_file.h"
#include "model/records.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace pw
{

enum class SitemapForm { Xml, Html };

// ".xml" and ".html" (any case) choose the form; any other name writes nothing.
std::optional<SitemapForm> SitemapFormFor(const QString &fileName);

// The URL as the loc element of the Sitemaps protocol wants it: & ' " > < as entities.
QString SitemapXmlEscape(const QString &url);

// The lines of each form, every page in page-list order.
QStringList SitemapXmlLines(const std::vector<TInternalUrl> &pages);
QStringList SitemapHtmlLines(const std::vector<TInternalUrl> &pages);

// The sitemap file for that name; no bytes when the extension chooses no form.
ExportOutcome SitemapExport(const QString &fileName, const std::vector<TInternalUrl> &pages);

} // namespace pw
