#pragma once

#include "audit/audit_message.h"
#include "compare/compare_result.h"

#include <QString>
#include <vector>

namespace pw
{

class AttachedProjects;

// The steps of a comparison; each appends its rows, in URL order within a kind. The SQL steps
// return false with the error text when a query fails.

// Pages added and removed; per page present in both, status and depth, and, where both were
// fetched, title, description, H1, word count and content hash.
bool ComparePages(AttachedProjects &projects, std::vector<CompareRow> *rows, QString *error);
// The indexability verdict per page, when both projects store one (*compared says whether).
bool CompareIndexability(AttachedProjects &projects, std::vector<CompareRow> *rows, bool *compared,
                         QString *error);
// Links (source page, target) whose target is a page answering 4xx or 5xx: new in the new
// project, or gone from it.
bool CompareBrokenLinks(AttachedProjects &projects, std::vector<CompareRow> *rows, QString *error);
// Audit messages by their text, repeats counted: new, gone and kept.
void CompareAuditLines(const AuditLines &oldLines, const AuditLines &newLines,
                       std::vector<CompareRow> *rows);

} // namespace pw
