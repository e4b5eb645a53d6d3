#pragma once

#include "store/sqlite_connection.h"

#include <QString>
#include <atomic>

namespace pw
{

// The two projects of a comparison on one connection, so that SQL joins them: the new one
// opened read-only as "main", the old one attached read-only as "old" (its path bound as a
// parameter, never put into SQL text). Both must be projects (PAGES and LINKS tables, no view or
// trigger). Scratch tables go to the connection's own temporary database.
class AttachedProjects
{
  public:
    // cancel, when given, ends a running statement once it is set; it must outlive this object.
    bool open(const QString &oldFile, const QString &newFile, QString *error,
              const std::atomic<bool> *cancel = nullptr);

    SqliteConnection &db() { return m_db; }
    // Whether schema ("main" or "old") has this table with this column, in any case.
    bool hasColumn(const char *schema, const QString &table, const QString &column);
    // `alias."COLUMN"` when schema's PAGES has the column, else NULL: older project files lack
    // some columns, which then compare as unknown.
    QString pagesColumn(const char *schema, const char *alias, const char *column);

  private:
    bool checkSchema(const char *schema, const QString &file, QString *error);

    SqliteConnection m_db;
};

} // namespace pw
