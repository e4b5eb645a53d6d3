#pragma once

#include "model/records.h"
#include "model/result_snapshot.h"

#include <QString>
#include <vector>

namespace pw
{

class ProjectStore;

// The grouped queries of one refresh. Each reads its whole result or fails with the store's
// error text; on failure the list is left empty.

// "SELECT LINK, TYPE, COUNT(*) AS HOWMANY FROM LINKS group by LINK order by HOWMANY DESC, LINK
// DESC;": one record per distinct link, statuses empty.
bool QueryFoundLinks(ProjectStore &store, std::vector<TFoundlinks> *links, QString *error);

// The headings of one level ("H1" to "H4") with their counts.
bool QueryHeadings(ProjectStore &store, const QString &tag, GroupedList *list, QString *error);

// Titles and descriptions; NULL (pages queued but not fetched yet) is "<Not Checked Yet>".
bool QueryTitles(ProjectStore &store, GroupedList *list, QString *error);
bool QueryDescriptions(ProjectStore &store, GroupedList *list, QString *error);

bool QueryAnchors(ProjectStore &store, GroupedList *list, QString *error);

} // namespace pw
