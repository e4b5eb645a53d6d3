#pragma once

#include "audit/audit_rules.h"

namespace pw
{

class ProjectStore;

// The audit's store rows: "SELECT * FROM PAGES order by URL;" streamed under the store lock.
AuditRowSource AuditRowsFromStore(ProjectStore &store);

} // namespace pw
