#pragma once

#include <QString>

namespace pw
{

class CrawlObserver;
class ProjectStore;
struct CrawlOptions;
struct PageFields;

// Writes a fetched page: title, description, H1 text, word count, content hash, status and load
// time into its PAGES row (updated when admission queued it, inserted otherwise), then one TAGS
// row per non-empty H1 to H4 line. A failing statement is reported through the observer and
// skipped; the next one still runs.
void StorePage(ProjectStore &store, const CrawlOptions &options, CrawlObserver &observer,
               const QString &url, const QString &html, const QString &wordCountText,
               const QString &contentHash, const QString &loadTime, qint32 statusCode);
// The same with the page's fields already computed from its HTML (ComputePageFields).
void StorePage(ProjectStore &store, CrawlObserver &observer, const QString &url,
               const PageFields &fields, const QString &wordCountText, const QString &contentHash,
               const QString &loadTime, qint32 statusCode);

} // namespace pw
