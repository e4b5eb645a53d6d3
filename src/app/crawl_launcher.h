#pragma once

#include "model/records.h"

#include <QString>
#include <atomic>

class QThread;

namespace pw
{

class CrawlObserver;
class ProjectStore;

// The window's entry points into the crawl engine.

// Start's clean-up of the typed URL: trimmed, scheme lower-cased, "http://" put in front of a
// text that is neither a local file nor begins with "http".
QString PrepareTypedUrl(const QString &typed);

// Fetches the start URL once; returns the URL to crawl (the redirect target when it redirected).
// Blocks for up to the time-outs: run it off the GUI thread.
QString ResolveStartUrl(const QString &url, const CrawlOptions &options,
                        const std::atomic<bool> &stop);

// The crawler thread, not started. It reports through observer and ends when every admitted page
// is processed or the stop flag is set.
QThread *CreateCrawler(const CrawlOptions &options, CrawlState &state, InternalUrlList &urls,
                       CategoryList &categories, ProjectStore &store, CrawlObserver &observer);

// Categories of a loaded project: the first folder of each page URL, in page order.
void AddCategoriesOf(const std::vector<TInternalUrl> &pages, CategoryList &categories);

} // namespace pw
