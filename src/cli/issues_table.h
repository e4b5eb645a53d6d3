#pragma once

#include "audit/issue_overview.h"

#include <QString>

namespace pw::cli
{

// The issues overview as --issues prints it: a header line, then per row its severity in small
// letters, its count right-aligned and the issue's name, in columns, each line ending in LF.
QString IssuesTable(const IssueRows &rows);

} // namespace pw::cli
