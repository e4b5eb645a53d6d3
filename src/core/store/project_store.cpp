#include "store/project_store.h"

#include "store/journal_files.h"
#include "store/project_file.h"
#include "store/schema.h"
#include "store/signal_tables.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <filesystem>

namespace pw
{

namespace
{

// The working file is a scratch copy: a saved project is a copy taken between statements, and
// a crash loses the crawl either way. So no disk sync per commit (nor per checkpoint of the
// log). A page cache of 8 MiB keeps the link index's pages in memory well into a large crawl,
// where the default 2 MiB made every page's link rows read index pages back from the file.
const QString kScratchPragmas = QStringLiteral("PRAGMA synchronous=OFF; PRAGMA cache_size=-8192;");
// Where the file system offers no write-ahead log, the rollback journal is kept in memory
// (rollback still works, which the admission transaction needs) and there is no read connection.
const QString kMemoryJournal = QStringLiteral("PRAGMA journal_mode=MEMORY;");
// The read connection caches as much as the writer: after a crawl it serves the exports and the
// audit. It waits rather than fail in the moments the log's index is being rebuilt.
const QString kReaderPragmas = QStringLiteral("PRAGMA cache_size=-8192; PRAGMA busy_timeout=5000;");

const QString kReentered =
    QStringLiteral("the project store was used from inside one of its own row callbacks");

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// A copied file keeps the source's permissions; the working copy must be writable whatever
// they were (a template or project installed read-only).
void makeOwnerWritable(const QString &path)
{
    QFile file(path);
    if (file.exists())
        file.setPermissions(file.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString cannotOpenProject(const QString &projectFile, const QString &reason)
{
    return QStringLiteral("cannot open project %1: %2").arg(projectFile, reason);
}

enum class CopyFailure { None, Read, Write };
enum class CopyHeader { AsIs, RollbackJournal };

// Copies source onto target through a temporary file, so that target is replaced only whole.
// On failure says which side failed and the device's reason.
CopyFailure copyFileAtomically(const QString &source, const QString &target, QString *reason,
                               CopyHeader header = CopyHeader::AsIs)
{
    const auto failed = [reason](CopyFailure side, const QFileDevice &file) {
        *reason = file.errorString();
        return side;
    };
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return failed(CopyFailure::Read, in);
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return failed(CopyFailure::Write, out);
    QByteArray chunk;
    for (bool first = true; !(chunk = in.read(1 << 20)).isEmpty(); first = false) {
        if (first && header == CopyHeader::RollbackJournal)
            MarkRollbackJournal(chunk);
        if (out.write(chunk) != chunk.size())
            return failed(CopyFailure::Write, out);
    }
    if (in.error() != QFileDevice::NoError)
        return failed(CopyFailure::Read, in);
    if (!out.commit())
        return failed(CopyFailure::Write, out);
    return CopyFailure::None;
}

} // namespace

// Holds the writer's mutex, the reader's or both (the writer's first) for one call. A call made
// while this thread already holds either (from a row callback) is refused rather than left to
// deadlock.
class ProjectStore::Lock
{
  public:
    enum Side { Writer = 1, Reader = 2, Both = Writer | Reader };

    // With interrupt, a statement that another thread holds a mutex for is interrupted instead
    // of waited for; the flag is cleared again once the mutexes are held.
    explicit Lock(const ProjectStore &store, Side side = Writer,
                  std::atomic<bool> *interrupt = nullptr)
        : m_store(store), m_side(side)
    {
        const std::thread::id self = std::this_thread::get_id();
        if (m_store.m_owner.load() == self || m_store.m_readOwner.load() == self) {
            m_reentered = true;
            return;
        }
        if (interrupt)
            interrupt->store(true);
        if (m_side & Writer) {
            m_store.m_mutex.lock();
            m_store.m_owner.store(self);
        }
        if (m_side & Reader) {
            m_store.m_readMutex.lock();
            m_store.m_readOwner.store(self);
        }
        if (interrupt)
            interrupt->store(false);
    }
    ~Lock()
    {
        if (m_reentered)
            return;
        if (m_side & Reader) {
            m_store.m_readOwner.store(std::thread::id());
            m_store.m_readMutex.unlock();
        }
        if (m_side & Writer) {
            m_store.m_owner.store(std::thread::id());
            m_store.m_mutex.unlock();
        }
    }
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;
    bool reentered() const { return m_reentered; }

  private:
    const ProjectStore &m_store;
    Side m_side;
    bool m_reentered = false;
};

ProjectStore::ProjectStore()
{
    m_connection.setInterruptFlag(&m_interrupt);
    m_reader.setInterruptFlag(&m_interrupt);
}

ProjectStore::~ProjectStore()
{
    close();
}

bool ProjectStore::openForCrawl(DatabaseLocation location, const QString &templatePath,
                                const QString &workingFile, QString *error)
{
    Lock lock(*this, Lock::Both);
    if (lock.reentered())
        return fail(error, kReentered);
    closeLocked(WorkingFile::Keep);
    m_workingFile = workingFile.isEmpty() ? QString() : QFileInfo(workingFile).absoluteFilePath();
    // A log left beside the name by a process that ended without closing would be read back
    // into the fresh copy.
    if (!m_workingFile.isEmpty())
        RemoveLogFiles(m_workingFile);
    if (location == DatabaseLocation::File && !m_workingFile.isEmpty()) {
        // Copied over the file in one step, so its name never stands free for another
        // instance to draw. A failed copy is not reported here: the open below then fails on
        // the missing file.
        QString reason;
        if (copyFileAtomically(templatePath, m_workingFile, &reason) != CopyFailure::None)
            QFile::remove(m_workingFile);
        makeOwnerWritable(m_workingFile);
    } else if (!m_workingFile.isEmpty()) {
        QFile::remove(m_workingFile);
    }
    if (!openLocked(location, error))
        return false;
    if (!EnsureSignalTables(m_connection, error)) {
        closeLocked(WorkingFile::Keep);
        return false;
    }
    return true;
}

bool ProjectStore::loadProject(const QString &projectFile, const QString &workingFile,
                               QString *error)
{
    Lock lock(*this, Lock::Both);
    if (lock.reentered())
        return fail(error, kReentered);
    closeLocked(WorkingFile::Keep);
    if (workingFile.isEmpty() || projectFile.isEmpty())
        return fail(error, QStringLiteral("unable to open database file (no file name)"));
    m_workingFile = QFileInfo(workingFile).absoluteFilePath();
    const QFileInfo source(projectFile);
    QString reason;
    // Copied over the working file in one step (its name stays taken), and never onto itself.
    if (source.absoluteFilePath() != m_workingFile) {
        RemoveLogFiles(m_workingFile);
        switch (copyFileAtomically(projectFile, m_workingFile, &reason)) {
        case CopyFailure::None:
            break;
        case CopyFailure::Read:
            return fail(error, cannotOpenProject(projectFile, reason));
        case CopyFailure::Write:
            reason = QStringLiteral("cannot copy it to the working file: %1").arg(reason);
            return fail(error, cannotOpenProject(projectFile, reason));
        }
    }
    if (!openLocked(DatabaseLocation::File, &reason)) {
        // The connection names the file it opened, the working copy, which the user never chose.
        reason.remove(QStringLiteral(" (%1)").arg(m_workingFile));
        return fail(error, cannotOpenProject(projectFile, reason));
    }
    if (!CheckProjectSchema(m_connection, &reason) || !EnsureSignalTables(m_connection, &reason)) {
        closeLocked(WorkingFile::Keep);
        return fail(error, cannotOpenProject(projectFile, reason));
    }
    return true;
}

bool ProjectStore::openReadOnly(const QString &projectFile, QString *error)
{
    Lock lock(*this, Lock::Both);
    if (lock.reentered())
        return fail(error, kReentered);
    closeLocked(WorkingFile::Keep);
    m_workingFile.clear();
    m_memory = false;
    m_interrupt.store(false);
    QString reason;
    if (projectFile.isEmpty())
        return fail(error, QStringLiteral("unable to open database file (no file name)"));
    if (!m_connection.open(projectFile, SqliteConnection::OpenMode::ReadOnlyFile, &reason))
        return fail(error,
                    cannotOpenProject(projectFile,
                                      reason.remove(QStringLiteral(" (%1)").arg(projectFile))));
    // A project that a crawl is writing is locked during each page's commit: wait for it.
    m_connection.executeScript(QStringLiteral("PRAGMA busy_timeout=5000;"), nullptr);
    if (!CheckProjectSchema(m_connection, &reason)) {
        m_connection.close();
        return fail(error, cannotOpenProject(projectFile, reason));
    }
    return true;
}

bool ProjectStore::openLocked(DatabaseLocation location, QString *error)
{
    m_interrupt.store(false);
    m_memory = location == DatabaseLocation::Memory;
    // A memory database belongs to the connection that made it, so it keeps one connection: a
    // second could only share it through a shared cache, whose table locks would make the
    // reader and the writer wait for each other all the same.
    if (m_memory) {
        if (!m_connection.open(QString(), SqliteConnection::OpenMode::Memory, error))
            return false;
        if (!BosTablolariOlustur(m_connection, error)) {
            m_connection.close();
            return false;
        }
        return true;
    }
    if (!m_connection.open(m_workingFile, SqliteConnection::OpenMode::ExistingFile, error))
        return false;
    const bool log = UseWriteAheadLog(m_connection);
    if (!m_connection.executeScript(log ? kScratchPragmas : kMemoryJournal + kScratchPragmas,
                                    error)) {
        m_connection.close();
        return false;
    }
    // Without a read connection every read runs on the writer's, as in memory mode.
    if (log && m_reader.open(m_workingFile, SqliteConnection::OpenMode::ReadOnlyFile, nullptr))
        m_reader.executeScript(kReaderPragmas, nullptr);
    return true;
}

bool ProjectStore::saveProjectAs(const QString &target, QString *error)
{
    Lock lock(*this);
    if (lock.reentered())
        return fail(error, kReentered);
    const bool memory = m_memory && m_connection.isOpen();
    if (!memory && (m_workingFile.isEmpty() || m_memory || !QFile::exists(m_workingFile)))
        return fail(error, QStringLiteral("No database file was found!"));
    // A page batch in progress is committed first so the copy holds every row written so far;
    // the next write of the batch opens a new transaction.
    if (m_connection.inTransaction() &&
        !m_connection.executeScript(QStringLiteral("COMMIT;"), error))
        return false;
    if (memory)
        return backupMemoryTo(target, error);
    if (m_reader.isOpen()) {
        // The file must hold every committed row before it is copied. The read connection's
        // lock keeps its reads, which would hold older rows in the log, out until then.
        std::lock_guard<std::mutex> readers(m_readMutex);
        if (!CheckpointWholeLog(m_connection, error))
            return false;
    }
    QString reason;
    switch (copyFileAtomically(m_workingFile, target, &reason, CopyHeader::RollbackJournal)) {
    case CopyFailure::None:
        // A log left beside an older file of that name would be read into the copy.
        RemoveLogFiles(target);
        return true;
    case CopyFailure::Read:
        return fail(error, QStringLiteral("cannot read %1: %2").arg(m_workingFile, reason));
    case CopyFailure::Write:
        break;
    }
    return fail(error, QStringLiteral("cannot write %1: %2").arg(target, reason));
}

bool ProjectStore::backupMemoryTo(const QString &target, QString *error)
{
    // Into a new file beside the target, renamed over it once whole, so a failed save leaves
    // an existing target as it was.
    const QString partial = target + QStringLiteral(".saving");
    QFile::remove(partial);
    QString reason;
    if (!m_connection.backupTo(partial, &reason)) {
        QFile::remove(partial);
        return fail(error, QStringLiteral("cannot write %1: %2").arg(target, reason));
    }
    std::error_code renamed;
    std::filesystem::rename(partial.toStdString(), target.toStdString(), renamed);
    if (renamed) {
        QFile::remove(partial);
        return fail(error, QStringLiteral("cannot write %1: %2")
                               .arg(target, QString::fromLocal8Bit(renamed.message())));
    }
    return true;
}

void ProjectStore::close()
{
    Lock lock(*this, Lock::Both, &m_interrupt);
    if (lock.reentered())
        return;
    closeLocked(WorkingFile::Delete);
}

void ProjectStore::closeKeepingFile()
{
    Lock lock(*this, Lock::Both, &m_interrupt);
    if (lock.reentered())
        return;
    closeLocked(WorkingFile::KeepAsRollbackJournal);
    m_workingFile.clear();
}

void ProjectStore::closeLocked(WorkingFile file)
{
    // Closing would roll back a page batch still open; its rows are kept like any other.
    if (m_connection.inTransaction())
        m_connection.executeScript(QStringLiteral("COMMIT;"), nullptr);
    // The writer closes last, as the file's only connection: it copies the log in and deletes
    // it, or turns the file back into a rollback journal file.
    const bool hadReader = m_reader.isOpen();
    m_reader.close();
    if (hadReader && file == WorkingFile::KeepAsRollbackJournal)
        LeaveWriteAheadLog(m_connection, nullptr);
    m_connection.close();
    m_batch = false;
    m_batchThread.store(std::thread::id());
    if (file == WorkingFile::Delete && !m_workingFile.isEmpty()) {
        QFile::remove(m_workingFile);
        RemoveLogFiles(m_workingFile);
    }
}

void ProjectStore::interrupt()
{
    m_interrupt.store(true);
}

bool ProjectStore::isOpen() const
{
    Lock lock(*this);
    return m_connection.isOpen();
}

bool ProjectStore::inMemory() const
{
    Lock lock(*this);
    return m_memory;
}

QString ProjectStore::workingFile() const
{
    Lock lock(*this);
    return m_workingFile;
}

bool ProjectStore::workingFileExists() const
{
    Lock lock(*this);
    return !m_workingFile.isEmpty() && QFile::exists(m_workingFile);
}

// Reads open the batch's transaction too: a read on its own would take and drop the file lock and
// check the file for changes once more per page.
bool ProjectStore::ensureBatchTransaction(QString *error)
{
    if (!m_batch || m_connection.inTransaction() || !m_connection.isOpen())
        return true;
    return m_connection.execute(QStringLiteral("BEGIN;"), {}, error);
}

bool ProjectStore::execute(const QString &sql, const QStringList &values, QString *error)
{
    Lock lock(*this);
    if (lock.reentered())
        return fail(error, kReentered);
    return ensureBatchTransaction(error) && m_connection.execute(sql, values, error);
}

bool ProjectStore::executeInTransaction(const QString &sql, const QStringList &values,
                                        QString *error)
{
    Lock lock(*this);
    if (lock.reentered())
        return fail(error, kReentered);
    if (!ensureBatchTransaction(error))
        return false;
    // A savepoint is a transaction of its own outside a batch and nests inside one.
    if (!m_connection.execute(QStringLiteral("SAVEPOINT pw_row;"), {}, error))
        return false;
    if (m_connection.execute(sql, values, error)) {
        if (m_connection.execute(QStringLiteral("RELEASE pw_row;"), {}, error))
            return true;
    }
    m_connection.execute(QStringLiteral("ROLLBACK TO pw_row;"), {}, nullptr);
    m_connection.execute(QStringLiteral("RELEASE pw_row;"), {}, nullptr);
    return false;
}

bool ProjectStore::read(const QString &sql, const QStringList &values,
                        const std::function<bool(const StoreCursor &)> &onRow, QString *error)
{
    if (m_batchThread.load() != std::this_thread::get_id()) {
        Lock lock(*this, Lock::Reader);
        if (lock.reentered())
            return fail(error, kReentered);
        if (m_reader.isOpen())
            return m_reader.query(sql, values, onRow, error);
    }
    Lock lock(*this);
    if (lock.reentered())
        return fail(error, kReentered);
    return ensureBatchTransaction(error) && m_connection.query(sql, values, onRow, error);
}

bool ProjectStore::query(const QString &sql, const QStringList &values, StoreRecords *rows,
                         QString *error)
{
    rows->clear();
    std::shared_ptr<const QStringList> columns;
    return read(
        sql, values,
        [&](const StoreCursor &cursor) {
            if (!columns) {
                QStringList names;
                for (int i = 0; i < cursor.columnCount(); ++i)
                    names.append(cursor.columnName(i));
                columns = std::make_shared<const QStringList>(std::move(names));
            }
            rows->push_back(StoreRecord::fromCursor(cursor, columns));
            return true;
        },
        error);
}

bool ProjectStore::forEachRow(const QString &sql, const QStringList &values,
                              const std::function<bool(const StoreCursor &)> &onRow, QString *error)
{
    return read(sql, values, onRow, error);
}

bool ProjectStore::hasRow(const QString &sql, const QStringList &values, bool *found,
                          QString *error)
{
    *found = false;
    return read(
        sql, values,
        [found](const StoreCursor &) {
            *found = true;
            return false;
        },
        error);
}

// The writer is the thread that opened the batch, until it commits: a crawl writes every group
// of pages in a batch and reads its own look-ups in between, which must see its uncommitted
// rows. Any other thread, and this one outside a batch, reads committed rows on the read
// connection.
void ProjectStore::beginBatch()
{
    Lock lock(*this);
    if (lock.reentered())
        return;
    m_batch = true;
    m_batchThread.store(std::this_thread::get_id());
}

bool ProjectStore::commitBatch(QString *error)
{
    Lock lock(*this);
    if (lock.reentered())
        return fail(error, kReentered);
    m_batch = false;
    m_batchThread.store(std::thread::id());
    if (!m_connection.inTransaction())
        return true;
    if (m_connection.execute(QStringLiteral("COMMIT;"), {}, error))
        return true;
    m_connection.execute(QStringLiteral("ROLLBACK;"), {}, nullptr);
    return false;
}

} // namespace pw
