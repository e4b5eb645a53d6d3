#pragma once

#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

namespace pw
{

// The thread of a long worker (the crawler, the status checker): one run at a time on a thread
// of its own, and a stop flag that the worker's loop tests between its steps. Ending is always
// the same: requestStop(), then wait(); the destructor does both. The worker's reports to a
// front end must not block once the front end is closing, or the wait never ends.
class WorkerThread
{
  public:
    // A worker with a stop flag of its own.
    WorkerThread();
    // A worker whose stop flag also serves the work done before it starts (the crawl's, which
    // the start-URL probe tests as well); it must outlive the worker.
    explicit WorkerThread(std::atomic<bool> &stopFlag);
    ~WorkerThread();
    WorkerThread(const WorkerThread &) = delete;
    WorkerThread &operator=(const WorkerThread &) = delete;

    // Runs body on a new thread; false (and nothing done) while a run is under way. The stop
    // flag is left as it is: a stop asked for before the start ends the run at its first check.
    bool start(std::function<void()> body);
    bool isRunning() const;
    // Waits up to ms for the run to end (ms < 0: as long as it takes); true when it has ended
    // or none was started.
    bool wait(int ms = -1);
    // The thread of the last start while it exists (for its finished signal).
    QThread *thread() const { return m_thread.get(); }

    void requestStop() { m_stop.store(true); }
    void clearStop() { m_stop.store(false); }
    bool stopRequested() const { return m_stop.load(); }
    std::atomic<bool> &stopFlag() { return m_stop; }

  private:
    std::atomic<bool> m_ownStop{false};
    std::atomic<bool> &m_stop;
    std::unique_ptr<QThread> m_thread;
};

} // namespace pw
