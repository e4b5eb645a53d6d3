#pragma once

#include "model/records.h"
#include "statuscheck/status_check_observer.h"
#include "threads/worker_thread.h"

#include <QString>
#include <functional>

namespace pw
{

// Sends one request to a URL and returns its status code as decimal text; never throws.
using StatusProbe = std::function<QString(const QString &url)>;

// Probes every link target that has no status yet, one after the other, on its own thread.
// Entries that already hold a status are passed over, so a second run after a stop resumes with
// the unchecked ones. The stop flag is the checker's own and is tested between targets only: a
// request in progress runs to its end or its time-out.
class TResponseCodeChecker
{
  public:
    TResponseCodeChecker(FoundLinkList &links, StatusProbe probe, StatusCheckObserver &observer);
    // Stops a running check (between targets) and waits for its thread.
    ~TResponseCodeChecker() = default;
    TResponseCodeChecker(const TResponseCodeChecker &) = delete;
    TResponseCodeChecker &operator=(const TResponseCodeChecker &) = delete;

    // Clears the stop flag and starts the thread; false (and nothing done) while one runs.
    bool start();
    bool isRunning() const { return m_thread.isRunning(); }
    // Waits up to ms for the thread of the last start to end (ms < 0: as long as it takes);
    // true when it has.
    bool wait(int ms = -1) { return m_thread.wait(ms); }
    // The check ends after the target in progress.
    void requestStop() { m_thread.requestStop(); }

    // The thread body; runs on the calling thread when called directly.
    void Execute();

  private:
    void checkAll();

    FoundLinkList &m_links;
    StatusProbe m_probe;
    StatusCheckObserver &m_observer;
    // Last: it waits for the thread before the members the thread uses go.
    WorkerThread m_thread;
};

} // namespace pw
