#pragma once

#include "model/records.h"
#include "statuscheck/status_check_observer.h"
#include "threads/worker_thread.h"

#include <QString>
#include <functional>
#include <optional>

namespace pw
{

// Sends one request to a URL and returns its status code as decimal text; never throws.
using StatusProbe = std::function<QString(const QString &url)>;

// Probes every link target that has no status yet, on threads of its own: up to `parallel`
// requests at once, started in list order and no faster than maxPerSecond (0: no limit). Each
// status is stored and reported in list order, whatever order the answers come in. Entries that
// already hold a status are passed over, so a second run after a stop resumes with the unchecked
// ones. The stop flag is the checker's own and is tested between targets only: the requests in
// progress run to their end or their time-out, and their statuses are stored.
class TResponseCodeChecker
{
  public:
    TResponseCodeChecker(FoundLinkList &links, StatusProbe probe, StatusCheckObserver &observer,
                         int parallel = 1, int maxPerSecond = 0);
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
    // The failure that ended the check, if one did; CheckEnd has run unless one did.
    std::optional<QString> checkAll();

    FoundLinkList &m_links;
    StatusProbe m_probe;
    StatusCheckObserver &m_observer;
    const int m_parallel;
    const int m_maxPerSecond;
    // Last: it waits for the thread before the members the thread uses go.
    WorkerThread m_thread;
};

} // namespace pw
