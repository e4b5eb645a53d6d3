/*
 * Implements the crawl test helpers. The query helpers return each row as a list of text. The
 * observer records crawl callbacks under one mutex, so a test thread can read them while the crawl
 * thread keeps adding to them.
 */
#include "crawl_test_support.h"

#include "store/project_store.h"
#include "store/sqlite_connection.h"

namespace pw::test
{

namespace
{

QStringList RowTexts(const StoreCursor &cursor)
{
    QStringList row;
    for (int i = 0; i < cursor.columnCount(); ++i)
        row.append(cursor.isNull(i) ? QStringLiteral("<null>") : cursor.text(i));
    return row;
}

} // namespace

Rows QueryRows(ProjectStore &store, const QString &sql)
{
    Rows rows;
    QString error;
    if (!store.forEachRow(
            sql, {},
            [&](const StoreCursor &cursor) {
                rows.push_back(RowTexts(cursor));
                return true;
            },
            &error))
        rows.push_back({QStringLiteral("query failed: ") + error});
    return rows;
}

Rows QueryFileRows(const QString &dbPath, const QString &sql)
{
    Rows rows;
    SqliteConnection connection;
    QString error;
    // Opened in ExistingFile mode; an open failure gives the same one-cell error row as a failed
    // query.
    if (!connection.open(dbPath, SqliteConnection::OpenMode::ExistingFile, &error) ||
        !connection.query(
            sql, {},
            [&](const StoreCursor &cursor) {
                rows.push_back(RowTexts(cursor));
                return true;
            },
            &error))
        rows.push_back({QStringLiteral("query failed: ") + error});
    return rows;
}

void RecordingObserver::ProgressPage(qint64, qint64, const QString &url)
{
    {
        std::lock_guard lock(m_mutex);
        m_pages.append(url);
    }
    // onPage runs after the lock is released, so it may call pagesLoaded or calls without
    // deadlocking on the non-recursive mutex.
    if (onPage)
        onPage(url);
}

void RecordingObserver::StoreError(const QString &errorText, bool boxed)
{
    record(QStringLiteral("StoreError(%1, %2)").arg(int(boxed)).arg(errorText));
}

void RecordingObserver::CrawlCompleted(bool beep)
{
    record(QStringLiteral("CrawlCompleted(%1)").arg(int(beep)));
}

void RecordingObserver::CrawlFailed(const QString &message)
{
    record(QStringLiteral("CrawlFailed(%1)").arg(message));
}

QStringList RecordingObserver::calls() const
{
    std::lock_guard lock(m_mutex);
    // Returns a copy taken under the lock, so the test can read it while the crawl thread keeps
    // appending.
    return m_calls;
}

QStringList RecordingObserver::pagesLoaded() const
{
    std::lock_guard lock(m_mutex);
    return m_pages;
}

void RecordingObserver::record(const QString &call)
{
    std::lock_guard lock(m_mutex);
    m_calls.append(call);
}

} // namespace pw::test
