#pragma once

#include "model/records.h"
#include "statuscheck/status_check_observer.h"

#include <QString>
#include <atomic>
#include <functional>
#include <thread>

namespace pw
{

// Sends one request to a URL and returns its status code as decimal text; never throws.
using StatusProbe = std::function<QString(const QString &url)>;

// Probes every link target that has no status yet, one after the other, on its own thread.
// Entries that already hold a status are passed over, so a second run after a stop resumes with
// the unchecked ones. The stop flag is tested between targets only: a request in progress runs
// to its end or its time-out.
class TResponseCodeChecker
{
  public:
    TResponseCodeChecker(FoundLinkList &links, CrawlState &state, StatusProbe probe,
                         StatusCheckObserver &observer);
    // Stops a running check (between targets) and waits for its thread.
    ~TResponseCodeChecker();
    TResponseCodeChecker(const TResponseCodeChecker &) = delete;
    TResponseCodeChecker &operator=(const TResponseCodeChecker &) = delete;

    // Clears the stop flag and starts the thread; false (and nothing done) while one runs.
    bool start();
    bool isRunning() const { return m_running.load(); }
    // Waits until the thread of the last start has ended.
    void wait();

    // The thread body; runs on the calling thread when called directly.
    void Execute();

  private:
    void checkAll();

    FoundLinkList &m_links;
    CrawlState &m_state;
    StatusProbe m_probe;
    StatusCheckObserver &m_observer;
    std::atomic<bool> m_running{false};
    std::thread m_thread;
};

} // namespace pw
