#pragma once

#include "audit/audit_message.h"
#include "compare/compare_result.h"

#include <QString>
#include <atomic>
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
// A link (source page, target) whose target is a page of the same project answering 4xx or 5xx.
struct BrokenLink {
    QString source;
    QString target;
    QString status;
};
using BrokenLinks = std::vector<BrokenLink>; // distinct, by source then target

// The broken links of one project, read on a connection of its own (so that both projects are
// read at once). False with the error text when the file or a query fails.
bool ReadBrokenLinks(const QString &file, BrokenLinks *links, QString *error,
                     const std::atomic<bool> *cancel = nullptr);
// The broken links new in the new project and gone from it; the other value of each row is the
// target's status in the other project (empty where it has no such page).
bool CompareBrokenLinks(AttachedProjects &projects, const BrokenLinks &oldLinks,
                        const BrokenLinks &newLinks, std::vector<CompareRow> *rows);
// Audit messages by their text, repeats counted: new, gone and kept.
void CompareAuditLines(const AuditLines &oldLines, const AuditLines &newLines,
                       std::vector<CompareRow> *rows);

} // namespace pw
