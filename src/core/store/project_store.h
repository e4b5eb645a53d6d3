#pragma once

#include "model/records.h"
#include "store/sqlite_connection.h"
#include "store/store_row.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace pw
{

// The project database of one window: one connection that the crawler thread and the window
// share. Every statement, and the reading of its rows, runs under one lock, so a reader never
// sees the connection in the middle of another thread's write. Values are bound as text.
//
// Failures come back as false plus the error text; the caller shows it and goes on.
class ProjectStore
{
  public:
    ProjectStore();
    ~ProjectStore();
    ProjectStore(const ProjectStore &) = delete;
    ProjectStore &operator=(const ProjectStore &) = delete;

    // Starts a crawl's database: closes any open one and deletes the working file; in file mode
    // copies the template onto the working file and opens that (never creating it, so a missing
    // template is an open error); in memory mode opens ":memory:" and creates the tables.
    bool openForCrawl(DatabaseLocation location, const QString &templatePath,
                      const QString &workingFile, QString *error);
    // Copies a saved project onto the working file and opens it; the source is only read. A file
    // that CheckProjectSchema refuses is not opened. Every failure reads "cannot open project
    // FILE: reason", naming projectFile, never the working file.
    bool loadProject(const QString &projectFile, const QString &workingFile, QString *error);
    // Opens a saved project where it lies, only for reading (a comparison, a baseline): nothing
    // is copied or written, and close() leaves the file alone. Refused and worded as
    // loadProject refuses.
    bool openReadOnly(const QString &projectFile, QString *error);
    // Save Project As: a byte copy of the working file (in memory mode a backup of the
    // database), taken under the lock with no write half done, written to target atomically
    // (an existing target is replaced only on success).
    bool saveProjectAs(const QString &target, QString *error);
    // Closes the connection and deletes the working file; errors are ignored. A statement that
    // another thread is running is interrupted rather than waited for.
    void close();
    // Closes the connection but keeps the working file, for a crawl into a file that is the
    // project itself (the command line's --db).
    void closeKeepingFile();

    // Ends the statement that another thread is running now with an "interrupted" error, and
    // makes every later one fail the same way until the store is opened or closed again. Takes
    // no lock, so it reaches a statement that holds it (a window closing while its results are
    // being read).
    void interrupt();

    bool isOpen() const;
    bool inMemory() const;
    QString workingFile() const;
    // False in memory mode, where the crawl start deleted the working file.
    bool workingFileExists() const;

    bool execute(const QString &sql, const QStringList &values = {}, QString *error = nullptr);
    // One statement in its own transaction, rolled back when it fails.
    bool executeInTransaction(const QString &sql, const QStringList &values, QString *error);
    // Reads all rows into records, for results used after the lock is released.
    bool query(const QString &sql, const QStringList &values, StoreRecords *rows, QString *error);
    // Streams the rows under the lock; onRow returns false to stop. onRow must not use the
    // store (that fails with an error instead of deadlocking).
    bool forEachRow(const QString &sql, const QStringList &values,
                    const std::function<bool(const StoreCursor &)> &onRow, QString *error);
    // Whether the query returns at least one row.
    bool hasRow(const QString &sql, const QStringList &values, bool *found, QString *error);

    // Groups the writes of one page into one transaction, committed by commitBatch, so a page
    // costs one commit instead of one per row. Readers on this connection see every row at
    // once; other connections see a page's rows when its batch commits.
    void beginBatch();
    bool commitBatch(QString *error = nullptr);

  private:
    class Lock;
    bool openLocked(DatabaseLocation location, QString *error);
    void closeLocked(bool deleteWorkingFile);
    bool ensureBatchTransaction(QString *error);
    bool backupMemoryTo(const QString &target, QString *error);

    mutable std::mutex m_mutex;
    mutable std::atomic<std::thread::id> m_owner{};
    std::atomic<bool> m_interrupt{false};
    SqliteConnection m_connection;
    QString m_workingFile;
    bool m_memory = false;
    bool m_batch = false;
};

// Commits the batch of one page when it goes out of scope.
class StoreBatch
{
  public:
    explicit StoreBatch(ProjectStore &store) : m_store(store) { m_store.beginBatch(); }
    ~StoreBatch() { m_store.commitBatch(); }
    StoreBatch(const StoreBatch &) = delete;
    StoreBatch &operator=(const StoreBatch &) = delete;

  private:
    ProjectStore &m_store;
};

} // namespace pw
