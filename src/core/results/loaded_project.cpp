/*
 * Fills the page and category lists of a loaded project from its stored pages; pages read before a
 * failure are still kept.
 */
#include "results/loaded_project.h"

#include "crawl/collector.h"
#include "store/project_pages.h"

namespace pw
{

bool RebuildRecordsFromProject(ProjectStore &store, InternalUrlList &urls, CategoryList &categories,
                               QString *error)
{
    urls.clear();
    categories.clear();
    std::vector<TInternalUrl> pages;
    const bool ok = ReadProjectPages(store, &pages, error);
    for (const TInternalUrl &page : pages) {
        urls.append(page);
        const QString folder = FirstFolder(page.FPage);
        // A URL with no first folder adds no category.
        if (!folder.isEmpty())
            categories.add(folder);
    }
    return ok;
}

} // namespace pw
