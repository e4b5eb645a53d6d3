#pragma once

#include "audit/issue_overview.h"

#include <QString>
#include <vector>

namespace pw
{

class ProjectStore;

struct IssuePagesFound {
    bool ok = true;
    QString error; // the store's error text when !ok
    std::vector<IssuePage> pages;
};

// The pages behind one row of the issues overview: those its messages name, then for every
// shared text the pages that carry it, looked up in the store (the detail is the text). Each
// page and detail once. Safe to call from any thread.
IssuePagesFound LookUpIssuePages(ProjectStore &store, const IssueRow &row);

} // namespace pw
