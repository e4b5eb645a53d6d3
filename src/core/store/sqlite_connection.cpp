#include "store/sqlite_connection.h"

#include <sqlite3.h>

namespace pw
{

namespace
{

// Hot statements are prepared once; the cache is dropped whole if a caller ever builds an
// unbounded variety of SQL texts, so it cannot grow without limit.
constexpr qsizetype kMaxCachedStatements = 256;

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// How many virtual machine steps a statement runs between looks at the interrupt flag: often
// enough to end within a few milliseconds, rarely enough to cost nothing measurable.
constexpr int kStepsPerInterruptCheck = 1000;

int interruptRequested(void *flag)
{
    return static_cast<const std::atomic<bool> *>(flag)->load(std::memory_order_relaxed) ? 1 : 0;
}

bool onlyBlanks(const char *text)
{
    for (; text && *text; ++text) {
        if (!(*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n' || *text == ';'))
            return false;
    }
    return true;
}

} // namespace

SqliteConnection::~SqliteConnection()
{
    close();
}

bool SqliteConnection::open(const QString &path, OpenMode mode, QString *error)
{
    // SQLite counts its memory under a process-wide mutex on every allocation unless told not
    // to; nothing here reads the counts. It only takes this before its first use, else it
    // refuses, which changes nothing.
    static const bool noMemoryCounts = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    Q_UNUSED(noMemoryCounts);
    close();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    QByteArray name = path.toUtf8();
    switch (mode) {
    case OpenMode::ReadOnlyFile:
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
        [[fallthrough]];
    case OpenMode::ExistingFile:
        // SQLite would make a temporary database of an empty name.
        if (path.isEmpty()) {
            setError(error, QStringLiteral("unable to open database file (no file name)"));
            return false;
        }
        break;
    case OpenMode::NewFile:
        flags |= SQLITE_OPEN_CREATE;
        break;
    case OpenMode::Memory:
        flags |= SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY;
        name = ":memory:";
        break;
    }
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        setError(error, mode == OpenMode::Memory ? message : message + " (" + path + ")");
        return false;
    }
    m_db = db;
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    setInterruptFlag(m_interruptFlag);
    // Reading the schema touches the header: a file that is no database fails now, not at the
    // first statement of a crawl.
    QString checkError;
    if (!executeScript(QStringLiteral("SELECT count(*) FROM sqlite_schema;"), &checkError)) {
        close();
        setError(error, mode == OpenMode::Memory ? checkError : checkError + " (" + path + ")");
        return false;
    }
    return true;
}

void SqliteConnection::setInterruptFlag(const std::atomic<bool> *flag)
{
    m_interruptFlag = flag;
    if (m_db) {
        sqlite3_progress_handler(m_db, flag ? kStepsPerInterruptCheck : 0,
                                 flag ? interruptRequested : nullptr,
                                 const_cast<void *>(static_cast<const void *>(flag)));
    }
}

void SqliteConnection::close()
{
    if (!m_db)
        return;
    finalizeAll();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void SqliteConnection::finalizeAll()
{
    for (sqlite3_stmt *stmt : std::as_const(m_cache))
        sqlite3_finalize(stmt);
    m_cache.clear();
}

QString SqliteConnection::lastError() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("database is not open");
}

bool SqliteConnection::inTransaction() const
{
    return m_db && !sqlite3_get_autocommit(m_db);
}

bool SqliteConnection::executeScript(const QString &sql, QString *error)
{
    if (!m_db) {
        setError(error, lastError());
        return false;
    }
    char *message = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        setError(error, message ? QString::fromUtf8(message) : lastError());
        sqlite3_free(message);
        return false;
    }
    return true;
}

sqlite3_stmt *SqliteConnection::prepared(const QString &sql, QString *error)
{
    if (!m_db) {
        setError(error, lastError());
        return nullptr;
    }
    if (sqlite3_stmt *cached = m_cache.value(sql))
        return cached;
    if (m_cache.size() >= kMaxCachedStatements)
        finalizeAll();
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, text.constData(), int(text.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
    if (rc != SQLITE_OK) {
        setError(error, lastError());
        sqlite3_finalize(stmt);
        return nullptr;
    }
    if (!stmt) {
        setError(error, QStringLiteral("empty statement"));
        return nullptr;
    }
    if (!onlyBlanks(tail)) {
        sqlite3_finalize(stmt);
        setError(error, QStringLiteral("only one statement can be run at a time"));
        return nullptr;
    }
    m_cache.insert(sql, stmt);
    return stmt;
}

bool SqliteConnection::bind(sqlite3_stmt *stmt, const QStringList &values, QString *error)
{
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != values.size()) {
        setError(error, QStringLiteral("the statement takes %1 values, %2 were given")
                            .arg(expected)
                            .arg(values.size()));
        return false;
    }
    if (m_bindBuffers.size() < size_t(expected))
        m_bindBuffers.resize(size_t(expected));
    if (m_boundTexts.size() < size_t(expected))
        m_boundTexts.resize(size_t(expected));
    for (int i = 0; i < expected; ++i) {
        const QString &value = values.at(i);
        // A value shared with one just before it (rows of one page repeat its URL and words)
        // is converted once: the same data and length are the same text.
        int same = i - 1;
        while (same >= 0 && same >= i - kReuseWindow &&
               !(values.at(same).constData() == value.constData() &&
                 values.at(same).size() == value.size()))
            --same;
        // The buffer stays untouched until the bindings are cleared after the run, so SQLite
        // need not copy it; the database's own encoding spares it a conversion.
        std::pair<const char *, int> &text = m_boundTexts[size_t(i)];
        if (same >= 0 && same >= i - kReuseWindow) {
            text = m_boundTexts[size_t(same)];
        } else {
            QByteArray &buffer = m_bindBuffers[size_t(i)];
            buffer.resize(m_utf8.requiredSpace(value.size()));
            text.first = buffer.constData();
            text.second = int(m_utf8.appendToBuffer(buffer.data(), value) - text.first);
        }
        if (sqlite3_bind_text(stmt, i + 1, text.first, text.second, SQLITE_STATIC) != SQLITE_OK) {
            setError(error, lastError());
            sqlite3_clear_bindings(stmt);
            return false;
        }
    }
    return true;
}

bool SqliteConnection::execute(const QString &sql, const QStringList &values, QString *error)
{
    return query(sql, values, nullptr, error);
}

bool SqliteConnection::query(const QString &sql, const QStringList &values,
                             const std::function<bool(const StoreCursor &)> &onRow, QString *error)
{
    // A statement too short to reach the progress handler is refused here.
    if (m_interruptFlag && m_interruptFlag->load(std::memory_order_relaxed)) {
        setError(error, QString::fromUtf8(sqlite3_errstr(SQLITE_INTERRUPT)));
        return false;
    }
    sqlite3_stmt *stmt = prepared(sql, error);
    if (!stmt || !bind(stmt, values, error))
        return false;
    bool ok = true;
    const StoreCursor cursor(stmt);
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            if (onRow && !onRow(cursor))
                break;
            continue;
        }
        if (rc != SQLITE_DONE) {
            setError(error, lastError());
            ok = false;
        }
        break;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

bool SqliteConnection::backupTo(const QString &path, QString *error)
{
    if (!m_db) {
        if (error)
            *error = QStringLiteral("no database is open");
        return false;
    }
    SqliteConnection target;
    if (!target.open(path, OpenMode::NewFile, error))
        return false;
    sqlite3_backup *backup = sqlite3_backup_init(target.m_db, "main", m_db, "main");
    if (!backup) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(target.m_db));
        return false;
    }
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errstr(stepped != SQLITE_DONE ? stepped : finished));
        return false;
    }
    return true;
}

} // namespace pw
