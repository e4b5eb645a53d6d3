#pragma once

#include "audit/audit_rules.h"

namespace pw
{

class ProjectStore;

// The audit's store rows: "SELECT * FROM PAGES order by URL;" streamed under the store lock.
AuditRowSource AuditRowsFromStore(ProjectStore &store);
// The page signals in URL order, each with what its canonical URL's page answered.
AuditSignalSource AuditSignalRowsFromStore(ProjectStore &store);
// The redirect chains in the order they were recorded.
AuditChainSource AuditChainRowsFromStore(ProjectStore &store);

} // namespace pw
