#pragma once

#include "store/store_row.h"

#include <QHash>
#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <atomic>
#include <functional>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace pw
{

// One SQLite connection with a cache of prepared statements. Not thread-safe: ProjectStore
// serialises every call. Values are always bound as text; column affinity still stores numbers
// of INTEGER columns as integers.
class SqliteConnection
{
  public:
    enum class OpenMode {
        ExistingFile, // read-write; a missing file is an error, never created
        ReadOnlyFile, // an existing file, only read
        NewFile,      // read-write, created when missing (only for writing the template)
        Memory,       // a private in-memory database
    };

    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    // Opens with the defensive configuration that untrusted files need: no schema-defined
    // functions with side effects, no direct writes to the schema, no extensions. The file's
    // header is read at once, so a file that is no database fails here.
    bool open(const QString &path, OpenMode mode, QString *error);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    sqlite3 *handle() const { return m_db; }

    // While *flag is set, a running statement ends with SQLITE_INTERRUPT and query() starts no
    // new one. The flag may be set from any thread; it must outlive the connection.
    void setInterruptFlag(const std::atomic<bool> *flag);

    // Runs SQL text that may hold several statements and binds nothing (schema, pragmas).
    bool executeScript(const QString &sql, QString *error);
    // Runs one statement; values bind to its parameters in order.
    bool execute(const QString &sql, const QStringList &values, QString *error);
    // Runs one query; onRow returns false to stop reading early.
    bool query(const QString &sql, const QStringList &values,
               const std::function<bool(const StoreCursor &)> &onRow, QString *error);

    bool inTransaction() const;
    // Copies the whole database, as it stands, into a new file at path (which must not exist)
    // with SQLite's online backup.
    bool backupTo(const QString &path, QString *error);
    QString lastError() const;

  private:
    sqlite3_stmt *prepared(const QString &sql, QString *error);
    bool bind(sqlite3_stmt *stmt, const QStringList &values, QString *error);
    void finalizeAll();

    sqlite3 *m_db = nullptr;
    const std::atomic<bool> *m_interruptFlag = nullptr;
    QHash<QString, sqlite3_stmt *> m_cache;
    // UTF-8 copies of the values being bound, reused so that hot statements allocate nothing.
    std::vector<QByteArray> m_bindBuffers;
    // The UTF-8 text bound to each parameter of the statement being run: in its own buffer, or
    // in that of an earlier parameter with the same value.
    std::vector<std::pair<const char *, int>> m_boundTexts;
    // How far back a value is looked for among the values bound before it.
    static constexpr int kReuseWindow = 8;
    QStringEncoder m_utf8{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

} // namespace pw
