/*
 * Owns the QThread of each run, starts the body on it at lowered priority, and lets callers wait
 * for it to end; the stop flag is either the object's own or one shared with its owner.
 */
#include "threads/worker_thread.h"

#include "threads/thread_niceness.h"

#include <QDeadlineTimer>

namespace pw
{

WorkerThread::WorkerThread() : m_stop(m_ownStop) {}

WorkerThread::WorkerThread(std::atomic<bool> &stopFlag) : m_stop(stopFlag) {}

WorkerThread::~WorkerThread()
{
    if (isRunning())
        requestStop();
    wait();
}

bool WorkerThread::start(std::function<void()> body)
{
    if (isRunning())
        return false;
    // The last run has ended, but waiting first makes sure its thread has fully finished before
    // reset() deletes it.
    wait();
    m_thread.reset(QThread::create([body = std::move(body)] {
        YieldToInteractiveThreads();
        body();
    }));
    m_thread->start();
    return true;
}

bool WorkerThread::isRunning() const
{
    return m_thread && m_thread->isRunning();
}

bool WorkerThread::wait(int ms)
{
    // A wait on its own thread could never end, so a call from inside the body reports true at
    // once.
    if (!m_thread || m_thread.get() == QThread::currentThread())
        return true;
    return ms < 0 ? m_thread->wait() : m_thread->wait(QDeadlineTimer(ms));
}

} // namespace pw
