/*
 * Implements the CLI crawl observer. The crawler thread reports the clock, the list position, the
 * current URL, completion and failure. The main thread reads these back to draw the progress line
 * and to build the summary. Counters and flags are atomics. The URL, the failure text, the clock
 * and the shared error stream are guarded by one mutex, so a store error written from the crawler
 * thread never interleaves with a redraw.
 */
#include "crawl_progress.h"

namespace pw::cli
{

QString ConsoleText(QString text)
{
    // CRLF is folded first, so it becomes one line feed instead of two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

CrawlProgress::CrawlProgress(QTextStream &err, bool quiet, int terminalColumns)
    : m_err(err), m_quiet(quiet), m_columns(terminalColumns)
{
}

void CrawlProgress::RunClockStart()
{
    std::lock_guard lock(m_mutex);
    m_clock.start();
    // Resetting m_stoppedMs makes ElapsedSeconds follow the live clock again after a restart.
    m_stoppedMs = -1;
}

void CrawlProgress::RunClockStop()
{
    std::lock_guard lock(m_mutex);
    // A stop before the clock ever started changes nothing, so the elapsed time stays 0.
    if (m_clock.isValid())
        m_stoppedMs = m_clock.elapsed();
}

void CrawlProgress::ProgressTotal(qint64 listLength)
{
    m_total.store(listLength);
}

void CrawlProgress::ProgressPage(qint64 position, qint64 listLength, const QString &url)
{
    m_position.store(position);
    m_total.store(listLength);
    std::lock_guard lock(m_mutex);
    m_url = url;
}

void CrawlProgress::PageRowChanged(qint64) {}
void CrawlProgress::PageCountChanged() {}
void CrawlProgress::CategoryCountChanged() {}

void CrawlProgress::StoreError(const QString &errorText, bool)
{
    Write(ConsoleText(QStringLiteral("Exception raised with message: ") + errorText));
}

void CrawlProgress::CrawlCompleted(bool)
{
    m_completed.store(true);
}

void CrawlProgress::CrawlFailed(const QString &message)
{
    {
        std::lock_guard lock(m_mutex);
        m_failure = message;
    }
    m_failed.store(true);
}

QString CrawlProgress::FailureMessage() const
{
    std::lock_guard lock(m_mutex);
    return m_failure;
}

double CrawlProgress::ElapsedSeconds() const
{
    std::lock_guard lock(m_mutex);
    if (!m_clock.isValid())
        return 0;
    // Example: a clock stopped at 12345 ms gives 12.345 s; while the crawl runs, the live clock is
    // used instead.
    return double(m_stoppedMs >= 0 ? m_stoppedMs : m_clock.elapsed()) / 1000.0;
}

void CrawlProgress::Write(const QString &text)
{
    std::lock_guard lock(m_mutex);
    // A redrawn progress line has no line feed yet, so it is ended first and the message starts on
    // its own line.
    if (m_lineOpen) {
        m_err << '\n';
        m_lineOpen = false;
    }
    m_err << text << '\n';
    m_err.flush();
}

void CrawlProgress::Draw()
{
    if (m_quiet)
        return;
    const qint64 total = m_total.load();
    const qint64 position = m_position.load();
    // The elapsed time is read before the lock is taken, because ElapsedSeconds locks the same
    // non-recursive mutex.
    const double seconds = ElapsedSeconds();
    std::lock_guard lock(m_mutex);
    QString line = QStringLiteral("Total URLs: %1  %2 / %3  %4 s  Loading: %5")
                       .arg(total)
                       .arg(position)
                       .arg(total)
                       .arg(seconds, 0, 'f', 0)
                       .arg(m_url);
    // Example: with 80 columns, a 95-character line is cut to 79, leaving the last column free.
    if (m_columns > 0) {
        // Carriage return and erase to the end of the line: one line redrawn in place. A line
        // that wrapped could not be redrawn, so a long URL is cut at the terminal's edge.
        if (line.size() >= m_columns)
            line.truncate(m_columns - 1);
        m_err << "\r\x1b[K" << line;
        m_lineOpen = true;
    } else {
        // Without a terminal each draw is its own line, and m_lineOpen stays false.
        m_err << line << '\n';
    }
    m_err.flush();
}

void CrawlProgress::Finish()
{
    std::lock_guard lock(m_mutex);
    if (m_lineOpen) {
        // The progress line is erased: its figures are stale once the summary follows.
        m_err << "\r\x1b[K";
        m_err.flush();
        m_lineOpen = false;
    }
}

} // namespace pw::cli
