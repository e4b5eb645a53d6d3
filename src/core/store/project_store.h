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

// The project database of one window, shared by the crawler thread and the window. Writes run on
// one connection under one lock, so no statement ever runs in the middle of another thread's
// write. In file mode the working file keeps a write-ahead log and a second, read-only connection
// with a lock of its own serves the reads of every thread but the one with a page batch open:
// a long read (a refresh, an export) holds up no write, and waits for none. Those reads see the
// rows committed so far. Values are bound as text.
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
    // (an existing target is replaced only on success). The log is copied into the file first,
    // and the copy is a rollback journal file like every saved project.
    bool saveProjectAs(const QString &target, QString *error);
    // Closes the connections and deletes the working file with its log; errors are ignored. A
    // statement that another thread is running is interrupted rather than waited for.
    void close();
    // Closes the connections but keeps the working file, for a crawl into a file that is the
    // project itself (the command line's --db): a rollback journal file, with no log beside it.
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
    // costs one commit instead of one per row. The thread that opened the batch reads on its
    // connection and sees every row at once; other threads see a page's rows when its batch
    // commits.
    void beginBatch();
    bool commitBatch(QString *error = nullptr);

  private:
    class Lock;
    enum class WorkingFile { Keep, Delete, KeepAsRollbackJournal };
    bool openLocked(DatabaseLocation location, QString *error);
    void closeLocked(WorkingFile file);
    bool ensureBatchTransaction(QString *error);
    bool backupMemoryTo(const QString &target, QString *error);
    bool read(const QString &sql, const QStringList &values,
              const std::function<bool(const StoreCursor &)> &onRow, QString *error);

    // The writer connection's lock, and the thread holding it.
    mutable std::mutex m_mutex;
    mutable std::atomic<std::thread::id> m_owner{};
    // The read connection's lock, and the thread holding it. Whoever takes both takes m_mutex
    // first.
    mutable std::mutex m_readMutex;
    mutable std::atomic<std::thread::id> m_readOwner{};
    std::atomic<bool> m_interrupt{false};
    SqliteConnection m_connection;
    // Open only while the working file is in write-ahead log mode; opened and closed with both
    // locks held.
    SqliteConnection m_reader;
    QString m_workingFile;
    bool m_memory = false;
    bool m_batch = false;
    // The thread between beginBatch and commitBatch: the writer. Its reads stay on the writer
    // connection, which holds its uncommitted rows.
    std::atomic<std::thread::id> m_batchThread{};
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
