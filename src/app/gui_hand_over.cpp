/*
 * Carries calls from worker threads to the thread GuiHandOver lives on. runWaiting queues a call
 * and blocks the worker on a Waiter until it has run, and armDelivery starts a single-shot timer
 * that calls deliver. close() stops both and releases every blocked worker.
 */
#include "gui_hand_over.h"

#include <QThread>

namespace pw
{

struct GuiHandOver::Waiter {
    std::mutex mutex;
    std::condition_variable released;
    bool done = false;
};

GuiHandOver::GuiHandOver(std::function<void()> deliver, QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kHandOverMs);
    connect(&m_timer, &QTimer::timeout, this, std::move(deliver));
}

GuiHandOver::~GuiHandOver()
{
    close();
}

void GuiHandOver::release(const std::shared_ptr<Waiter> &waiter)
{
    {
        std::lock_guard lock(waiter->mutex);
        waiter->done = true;
    }
    waiter->released.notify_all();
}

void GuiHandOver::runWaiting(const std::function<void()> &fn)
{
    // On its own thread it runs at once, since queuing and then waiting would block the loop that
    // must run it.
    if (QThread::currentThread() == thread()) {
        if (!m_closed)
            fn();
        return;
    }
    auto waiter = std::make_shared<Waiter>();
    {
        std::lock_guard lock(m_mutex);
        // Checked and inserted under one lock, so close() either finds this waiter or it sees
        // m_closing.
        if (m_closing)
            return;
        m_waiters.insert(waiter);
    }
    // fn may refer to the caller's stack: it runs only while the caller still waits, which
    // close() ends before it runs, on this same thread.
    QMetaObject::invokeMethod(
        this,
        [this, fn, waiter] {
            if (!m_closed)
                fn();
            {
                std::lock_guard lock(m_mutex);
                m_waiters.erase(waiter);
            }
            // Released even when fn was skipped; a second release after close() only sets done
            // again.
            release(waiter);
        },
        Qt::QueuedConnection);
    std::unique_lock lock(waiter->mutex);
    waiter->released.wait(lock, [&] { return waiter->done; });
}

void GuiHandOver::armDelivery()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            // An active timer is left running, so the delivery comes kHandOverMs after the first
            // arm and later arms do not push it back.
            if (!m_closed && !m_timer.isActive())
                m_timer.start();
        },
        Qt::QueuedConnection);
}

void GuiHandOver::close()
{
    m_closed = true;
    m_timer.stop();
    std::set<std::shared_ptr<Waiter>> waiting;
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
        waiting = std::exchange(m_waiters, {});
    }
    for (const auto &waiter : waiting)
        release(waiter);
}

} // namespace pw
