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

// Whether path holds a project database, by a check that writes nothing and runs nothing of the
// file's: the SQLite header, then a read-only open that finds PAGES, LINKS and TAGS as tables
// and a schema that CheckProjectSchema accepts.
bool IsProjectDatabase(const QString &path);

// Whether a crawl may write its project to path, replacing what is there: nothing, an empty
// file, or a project database. Anything else is someone's data: false, with a message naming
// the file.
bool MayWriteProjectTo(const QString &path, QString *error);

} // namespace pw
