#pragma once

#include "model/records.h"

#include <QString>

namespace pw
{

class ProjectStore;

// After a project load: the page list rebuilt from "SELECT * FROM PAGES;" in the order returned,
// and the categories rebuilt from those URLs (the first folder of each, in page order, as
// admission would have added them). Both lists are emptied first. On a failed query returns
// false with the store's error text; the lists then hold what was read before the failure.
bool RebuildRecordsFromProject(ProjectStore &store, InternalUrlList &urls, CategoryList &categories,
                               QString *error);

} // namespace pw
