#pragma once

#include <QObject>

namespace pw
{

class GuiStatusCheckObserver;
class RunControl;
class CrawlSession;
class Desktop;
class RefreshController;
class ResultTabs;
class Settings;
class StatusPanels;
class UrlRow;

// "Check Status Codes" / "STOP" on the Links tab: probes every link target without a status on
// the session's checker thread; the Links list repaints the rows as their statuses arrive.
//
//   Idle --press--> Starting (a refresh under way ends first) --check begun--> Checking ("STOP")
//   Checking --press--> stop asked; the check ends after the target in progress
//   Checking --check ended--> Idle
class StatusCheckControl : public QObject
{
    Q_OBJECT

  public:
    enum class State { Idle, Starting, Checking };

    // What the check reads, runs on and shows its progress in.
    struct Parts {
        QWidget *window = nullptr;
        Desktop *desktop = nullptr;
        const Settings *settings = nullptr; // the stack, time-outs and agent of the probes
        CrawlSession *session = nullptr;
        RefreshController *refresh = nullptr; // the link list is refreshed before a check
        ResultTabs *tabs = nullptr;
        UrlRow *urlRow = nullptr; // Start is disabled while a check runs
        StatusPanels *status = nullptr;
    };

    StatusCheckControl(Parts parts, RunControl &run, QObject *parent = nullptr);
    ~StatusCheckControl() override;

    State state() const { return m_state; }
    // The button: STOP while checking; a warning during a crawl; otherwise a new check.
    void buttonPressed();
    bool isRunning() const;
    // Stops a running check and waits for its thread (closing the window).
    void shutDown();

  Q_SIGNALS:
    void checkEnded();

  private:
    void startCheck();
    void checkBegun();
    void rowsChecked(qsizetype first, qsizetype last);
    void checkEnd();
    void checkFailed(const QString &message);
    void restoreCursor();

    Parts m_parts;
    RunControl &m_run;
    GuiStatusCheckObserver *m_observer;
    State m_state = State::Idle;
    bool m_cursorSet = false;
    bool m_closing = false;
    qsizetype m_targets = 0; // statuses this check was started for
};

} // namespace pw
