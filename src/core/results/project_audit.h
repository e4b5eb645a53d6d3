#pragma once

#include "audit/audit_message.h"

#include <QString>

namespace pw
{

class ProjectStore;

// The audit of an open project as loading it shows it: the page list rebuilt from PAGES, the
// title, description and H1 lists grouped, then the audit's rules, without the other lists of a
// refresh. On a failed query returns false with the store's error text.
bool AuditOfProject(ProjectStore &store, AuditLines *lines, QString *error);

} // namespace pw
