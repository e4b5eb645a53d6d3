#pragma once

#include "crawl/crawl_observer.h"

#include <QElapsedTimer>
#include <QString>
#include <QTextStream>
#include <atomic>
#include <mutex>

namespace pw::cli
{

// The CLI's crawl observer. Its operations run on the crawler thread and only record what they
// are told; the main thread draws the progress from it (Draw) while the crawl runs. Store errors
// are written at once: the crawl goes on after them.
class CrawlProgress : public CrawlObserver
{
  public:
    // terminalColumns: the width of the terminal that err writes to, or 0 for no terminal.
    CrawlProgress(QTextStream &err, bool quiet, int terminalColumns);

    void RunClockStart() override;
    void RunClockStop() override;
    void ProgressTotal(qint64 listLength) override;
    void ProgressPage(qint64 position, qint64 listLength, const QString &url) override;
    void PageRowChanged(qint64 row) override;
    void PageCountChanged() override;
    void CategoryCountChanged() override;
    void StoreError(const QString &errorText, bool boxed) override;
    void CrawlCompleted(bool beep) override;
    void CrawlFailed(const QString &message) override;

    // Writes the progress line (redrawn in place on a terminal, a new line otherwise).
    void Draw();
    // Erases a line left open by a terminal redraw, before the summary.
    void Finish();
    // How often Draw should run: often on a terminal, every few seconds otherwise.
    int DrawIntervalMs() const { return m_columns > 0 ? 200 : 5000; }

    bool Completed() const { return m_completed.load(); }
    bool Failed() const { return m_failed.load(); }
    QString FailureMessage() const;
    // Seconds from RunClockStart to RunClockStop (or to now while running).
    double ElapsedSeconds() const;

  private:
    void Write(const QString &text);

    QTextStream &m_err;
    const bool m_quiet;
    const int m_columns;
    mutable std::mutex m_mutex; // guards m_err, m_url, m_failure, m_clock, m_lineOpen
    QString m_url;
    QString m_failure;
    QElapsedTimer m_clock;
    qint64 m_stoppedMs = -1;
    bool m_lineOpen = false;
    std::atomic<qint64> m_total{0};
    std::atomic<qint64> m_position{0};
    std::atomic<bool> m_completed{false};
    std::atomic<bool> m_failed{false};
};

// Text of a message for a console: the store's CR line breaks become line feeds.
QString ConsoleText(QString text);

} // namespace pw::cli
