#pragma once

#include "statuscheck/status_check_observer.h"

#include <QObject>
#include <memory>

namespace pw
{

class RunControl;
class TResponseCodeChecker;
struct WindowParts;

// "Check Status Codes" / "STOP" on the Links tab: probes every link target without a status on
// the checker's thread; the Links list repaints each row as its status arrives. The checker
// waits for each of its calls to run on the GUI thread.
class StatusCheckControl : public QObject, public StatusCheckObserver
{
    Q_OBJECT

  public:
    StatusCheckControl(WindowParts &parts, RunControl &run, QObject *parent = nullptr);
    ~StatusCheckControl() override;

    // The button: STOP while checking; a warning during a crawl; otherwise a new check.
    void buttonPressed();
    bool isRunning() const;
    // Stops a running check and waits for its thread (closing the window).
    void shutDown();

    void CheckBegin() override;
    void CheckRowDone(qsizetype row) override;
    void CheckEnd() override;
    void CheckFailed(const QString &message) override;

  Q_SIGNALS:
    void checkEnded();

  private:
    void startCheck();
    void runWaiting(const std::function<void()> &fn);

    WindowParts &m_parts;
    RunControl &m_run;
    std::unique_ptr<TResponseCodeChecker> m_checker;
    bool m_cursorSet = false;
    bool m_closing = false;
};

} // namespace pw
