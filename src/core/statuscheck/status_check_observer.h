#pragma once

#include <QString>

namespace pw
{

// How the status-code checker reports to its front end. The desktop window runs the begin, the
// end and a failure on the GUI thread and the checker waits for them; the repaints of rows only
// bring the view up to date and may be coalesced. The CLI handles them in place.
class StatusCheckObserver
{
  public:
    virtual ~StatusCheckObserver() = default;

    // Before the first target: busy cursor, Start disabled, the button reads "STOP", the status
    // panel reads "Checking Status Codes...".
    virtual void CheckBegin() = 0;
    // The entry of that row holds its new status: repaint the row.
    virtual void CheckRowDone(qsizetype row) = 0;
    // After the last target (or a stop): controls restored; the front end then beeps.
    virtual void CheckEnd() = 0;
    // The check ended through an error; CheckEnd has already run.
    virtual void CheckFailed(const QString &message) = 0;
};

} // namespace pw
