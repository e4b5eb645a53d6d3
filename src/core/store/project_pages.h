#pragma once

#include "model/records.h"

#include <QString>
#include <vector>

namespace pw
{

class ProjectStore;
class StoreCursor;

// The page-list entry of one PAGES row of a loaded project. Columns that the file lacks, and
// NULLs, read as empty text or 0.
TInternalUrl InternalUrlFromPageRow(const StoreCursor &row);

// Runs "SELECT * FROM PAGES;" and returns the entries in the order returned. On failure pages
// holds what was read before the error.
bool ReadProjectPages(ProjectStore &store, std::vector<TInternalUrl> *pages, QString *error);

} // namespace pw
