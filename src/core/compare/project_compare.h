#pragma once

#include "compare/compare_result.h"

#include <QString>
#include <atomic>

namespace pw
{

// Compares two saved projects, both opened only for reading: what the new crawl found that the
// old one did not, and the other way round (pages, page fields, audit messages, links to broken
// pages). SQL joins the two files on one connection; the two audits run beside it on threads of
// their own. On failure returns false and says which file or query failed; cancel, when set,
// ends the comparison early with an "interrupted" error.
bool CompareProjects(const QString &oldFile, const QString &newFile, CompareResult *result,
                     QString *error, const std::atomic<bool> *cancel = nullptr);

} // namespace pw
