#include "threads/background_job.h"

#include "threads/thread_niceness.h"

#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace pw
{

namespace
{

// A pool of its own: a start-URL probe may sit in its time-outs for a while, and the refresh
// and the exports must not queue behind it.
QThreadPool &JobPool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(std::max(4, QThread::idealThreadCount()));
        return p;
    }();
    return *pool;
}

} // namespace

struct BackgroundJob::State {
    std::mutex mutex;
    std::condition_variable ended;
    bool workEnded = false;
    // Set on the context's thread: the callback ran, or will never run.
    bool finished = false;
    // No delivery may be posted once set: the context is going or the job was cancelled.
    bool cancelled = false;
    std::function<void()> done;
    QMetaObject::Connection contextGone;
};

BackgroundJob BackgroundJob::start(QObject *context, std::function<void()> work,
                                   std::function<void()> done)
{
    BackgroundJob job;
    auto state = std::make_shared<State>();
    job.m_state = state;
    state->done = std::move(done);
    if (context) {
        // Runs on the context's thread while it is destroyed, before its posted events go.
        state->contextGone = QObject::connect(context, &QObject::destroyed, [state] {
            std::lock_guard lock(state->mutex);
            state->cancelled = true;
        });
    }
    JobPool().start([state, context, work = std::move(work)] {
        YieldToInteractiveThreads();
        work();
        std::lock_guard lock(state->mutex);
        if (context && !state->cancelled) {
            QMetaObject::invokeMethod(
                context,
                [state] {
                    std::function<void()> done;
                    {
                        std::lock_guard lock(state->mutex);
                        if (state->finished)
                            return;
                        state->finished = true;
                        done = std::move(state->done);
                    }
                    QObject::disconnect(state->contextGone);
                    done();
                },
                Qt::QueuedConnection);
        }
        state->workEnded = true;
        state->ended.notify_all();
    });
    return job;
}

void BackgroundJob::detach(std::function<void()> work)
{
    JobPool().start([work = std::move(work)] {
        YieldToInteractiveThreads();
        work();
    });
}

bool BackgroundJob::pending() const
{
    if (!m_state)
        return false;
    std::lock_guard lock(m_state->mutex);
    return !m_state->finished;
}

void BackgroundJob::cancelAndWait()
{
    if (!m_state)
        return;
    std::function<void()> dropped;
    {
        std::unique_lock lock(m_state->mutex);
        m_state->cancelled = true;
        m_state->finished = true;
        m_state->ended.wait(lock, [this] { return m_state->workEnded; });
        dropped = std::move(m_state->done);
    }
    QObject::disconnect(m_state->contextGone);
}

} // namespace pw
