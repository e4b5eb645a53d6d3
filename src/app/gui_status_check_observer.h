#pragma once

#include "gui_hand_over.h"
#include "statuscheck/status_check_observer.h"

#include <QObject>
#include <atomic>

namespace pw
{

// The status-check observer of the desktop window, shaped like the crawl's (GuiCrawlObserver):
// the begin, the end and a failure run on the GUI thread before the checker goes on; the rows
// that got their status are gathered and handed over together, without waiting.
class GuiStatusCheckObserver : public QObject, public StatusCheckObserver
{
    Q_OBJECT

  public:
    explicit GuiStatusCheckObserver(QObject *parent = nullptr);

    void CheckBegin() override;
    void CheckRowDone(qsizetype row) override;
    void CheckEnd() override;
    void CheckFailed(const QString &message) override;

    // Rows that got their status since the check began; from any thread.
    qsizetype checkedCount() const { return m_checked.load(); }

    // On the GUI thread: hands over the rows gathered so far, now.
    void flush();
    // On the GUI thread, when the window closes: nothing more is handed over, and the checker
    // no longer waits for the window.
    void close() { m_handOver->close(); }

  Q_SIGNALS:
    void checkBegun();
    // Rows first..last of the link list hold new statuses.
    void rowsChecked(qsizetype first, qsizetype last);
    void checkEnded();
    void checkFailed(const QString &message);

  private:
    struct Rows {
        qsizetype first = -1; // -1: none since the last hand-over
        qsizetype last = -1;
    };

    GuiHandOver *m_handOver;
    GatheredUpdates<Rows> m_rows;
    std::atomic<qsizetype> m_checked{0};
};

} // namespace pw
