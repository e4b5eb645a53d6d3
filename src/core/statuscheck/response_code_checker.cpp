#include "statuscheck/response_code_checker.h"

#include "threads/request_pacer.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace pw
{

namespace
{

QString CurrentExceptionText()
{
    try {
        throw;
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

// One check run: probing threads take the unchecked rows in list order, and the thread that
// runs the check stores and reports the answers in that same order.
class CheckRun
{
  public:
    CheckRun(FoundLinkList &links, const StatusProbe &probe, StatusCheckObserver &observer,
             const WorkerThread &thread, int maxPerSecond)
        : m_links(links), m_probe(probe), m_observer(observer), m_thread(thread),
          m_pacer(maxPerSecond)
    {
    }

    // Runs the probing threads and publishes their answers; returns the first probe failure.
    std::optional<QString> run(int parallel)
    {
        m_running = parallel;
        std::vector<std::thread> probers;
        for (int i = 0; i < parallel; ++i)
            probers.emplace_back([this] { probe(); });
        publish();
        for (std::thread &prober : probers)
            prober.join();
        return m_failure;
    }

  private:
    struct Target {
        qsizetype row = 0;
        QString status;
        bool done = false;
        bool failed = false;
    };

    bool ending() const { return m_thread.stopRequested() || m_failure.has_value(); }

    // The next row without a status, or -1 when there is none left.
    qsizetype takeRow()
    {
        // The length is read again for every target; the list is not rebuilt while a check runs.
        while (m_next < m_links.size()) {
            const qsizetype row = m_next++;
            if (m_links.at(row).FResponse.isEmpty())
                return row;
        }
        return -1;
    }

    void probe()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            // Rows are taken only when their request may start, so requests start in list order.
            while (!ending() && !m_pacer.mayStart(RequestPacer::Clock::now()))
                m_changed.wait_until(lock, m_pacer.nextStart());
            const qsizetype row = ending() ? -1 : takeRow();
            if (row < 0)
                break;
            m_pacer.started(RequestPacer::Clock::now());
            m_targets.push_back(Target{row, {}, false, false});
            Target &target = m_targets.back(); // stays valid: only the front is ever removed
            const QString url = m_links.at(row).FPage;
            lock.unlock();
            QString status;
            std::optional<QString> failure;
            try {
                status = m_probe(url);
            } catch (...) {
                failure = CurrentExceptionText();
            }
            lock.lock();
            target.status = status;
            target.done = true;
            if (failure) {
                target.failed = true;
                if (!m_failure || row < m_failedRow) {
                    m_failure = failure;
                    m_failedRow = row;
                }
            }
            m_changed.notify_all();
        }
        --m_running;
        m_changed.notify_all();
    }

    // Stores and reports the answers in list order until every probing thread has ended.
    void publish()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            while (!m_targets.empty() && m_targets.front().done) {
                const Target target = m_targets.front();
                m_targets.pop_front();
                // Rows before a failed one are stored as in a check one row at a time.
                if (m_failure && target.row >= m_failedRow)
                    continue;
                lock.unlock();
                m_links.setResponse(target.row, target.status);
                m_observer.CheckRowDone(target.row);
                lock.lock();
            }
            if (m_running == 0 && m_targets.empty())
                return;
            m_changed.wait(lock);
        }
    }

    FoundLinkList &m_links;
    const StatusProbe &m_probe;
    StatusCheckObserver &m_observer;
    const WorkerThread &m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    RequestPacer m_pacer;
    std::deque<Target> m_targets; // taken and not yet published, in list order
    qsizetype m_next = 0;
    int m_running = 0;
    std::optional<QString> m_failure; // the failure of the first failed row so far
    qsizetype m_failedRow = 0;
};

} // namespace

TResponseCodeChecker::TResponseCodeChecker(FoundLinkList &links, StatusProbe probe,
                                           StatusCheckObserver &observer, int parallel,
                                           int maxPerSecond)
    : m_links(links), m_probe(std::move(probe)), m_observer(observer),
      m_parallel(std::clamp(parallel, 1, 32)), m_maxPerSecond(maxPerSecond)
{
}

bool TResponseCodeChecker::start()
{
    if (m_thread.isRunning())
        return false;
    m_thread.clearStop();
    return m_thread.start([this] { Execute(); });
}

void TResponseCodeChecker::Execute()
{
    std::optional<QString> failure;
    try {
        failure = checkAll();
    } catch (...) {
        failure = CurrentExceptionText();
    }
    if (!failure)
        return;
    // Restore the front end before reporting, so the window is usable behind the message.
    m_observer.CheckEnd();
    m_observer.CheckFailed(*failure);
}

std::optional<QString> TResponseCodeChecker::checkAll()
{
    m_observer.CheckBegin();
    CheckRun run(m_links, m_probe, m_observer, m_thread, m_maxPerSecond);
    std::optional<QString> failure = run.run(m_parallel);
    if (!failure)
        m_observer.CheckEnd();
    return failure;
}

} // namespace pw
