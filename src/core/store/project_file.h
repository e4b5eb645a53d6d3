#pragma once

#include <QString>

namespace pw
{

class SqliteConnection;

// Whether the schema of an open project file is one the program reads. A project holds no view
// and no trigger: PAGES, LINKS or TAGS as a view could make a plain SELECT run without end, and
// a trigger would write on the reader's behalf. Tables that are missing are left to the queries
// (older projects lack some). On a refusal returns false with the reason.
bool CheckProjectSchema(SqliteConnection &connection, QString *reason);

} // namespace pw
