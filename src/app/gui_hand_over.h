#pragma once

#include <QObject>
#include <QTimer>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

namespace pw
{

// How a long worker (the crawler, the status checker) reports to the window. Lives on the GUI
// thread; the worker calls it from its own. Two ways in:
//  - runWaiting: for the few calls the worker needs to have taken effect (its start, its end);
//    they run on the GUI thread before the call returns;
//  - armDelivery: for view updates, which the observer gathers under its own lock; one
//    delivery hands over all that was gathered, at most every kHandOverMs, and the worker never
//    waits for a busy window.
// close() ends both for good (the window is closing): waiting calls return without running, so
// the window can stop the worker and wait for its thread without running an event loop.
class GuiHandOver : public QObject
{
  public:
    static constexpr int kHandOverMs = 40;

    // deliver runs on the GUI thread, kHandOverMs after the first armDelivery() since the last.
    GuiHandOver(std::function<void()> deliver, QObject *parent);
    ~GuiHandOver() override;

    // Any thread: runs fn on the GUI thread and returns when it has run, or at once (fn
    // dropped) once closed.
    void runWaiting(const std::function<void()> &fn);
    // Any thread: a delivery follows within kHandOverMs, unless closed.
    void armDelivery();
    // GUI thread: no delivery pending; the caller hands over itself.
    void disarm() { m_timer.stop(); }
    // GUI thread: drops what is pending and releases the waiting calls.
    void close();
    bool isClosed() const { return m_closed; }

  private:
    struct Waiter;
    void release(const std::shared_ptr<Waiter> &waiter);

    QTimer m_timer;
    bool m_closed = false; // GUI thread only
    std::mutex m_mutex;
    bool m_closing = false; // m_closed as the workers see it, under m_mutex
    std::set<std::shared_ptr<Waiter>> m_waiters;
};

// The view updates a worker gathers between two deliveries; Pending is value-initialised after
// each take().
template <typename Pending> class GatheredUpdates
{
  public:
    // Applies change(pending) under the lock; true for the first change since the last take(),
    // which arms the delivery.
    template <typename Change> bool add(Change &&change)
    {
        std::lock_guard lock(m_mutex);
        change(m_pending);
        return !std::exchange(m_armed, true);
    }
    Pending take()
    {
        std::lock_guard lock(m_mutex);
        m_armed = false;
        return std::exchange(m_pending, Pending());
    }

  private:
    std::mutex m_mutex;
    Pending m_pending;
    bool m_armed = false;
};

} // namespace pw
