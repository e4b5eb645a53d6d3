// The one-shot background job (result handed to a context object's thread, never to a context
// that is gone) and the long worker's thread with its stop flag.
#include "threads/background_job.h"
#include "threads/worker_thread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <semaphore>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace pw;

namespace
{

// Runs the event loop until done() or ms have passed.
bool RunEventsUntil(const std::function<bool()> &done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

} // namespace

TEST(BackgroundJob, ResultReachesTheContextThreadFromThePool)
{
    QObject context;
    QThread *workThread = nullptr;
    QThread *doneThread = nullptr;
    std::unique_ptr<int> received;
    BackgroundJob job = BackgroundJob::run(
        &context,
        [&] {
            workThread = QThread::currentThread();
            return std::make_unique<int>(42); // results need not be copyable
        },
        [&](std::unique_ptr<int> result) {
            doneThread = QThread::currentThread();
            received = std::move(result);
        });
    EXPECT_TRUE(job.pending());
    ASSERT_TRUE(RunEventsUntil([&] { return received != nullptr; }));
    EXPECT_EQ(*received, 42);
    EXPECT_NE(workThread, QThread::currentThread());
    EXPECT_EQ(doneThread, QThread::currentThread());
    EXPECT_FALSE(job.pending());
}

TEST(BackgroundJob, NoCallbackAfterCancelOrOnceTheContextIsGone)
{
    // The work is held until the context is gone or the job cancelled, so the callback could
    // only come afterwards.
    for (const bool destroyContext : {true, false}) {
        SCOPED_TRACE(destroyContext ? "context destroyed" : "cancelled");
        auto context = std::make_unique<QObject>();
        std::binary_semaphore release(0);
        std::atomic<bool> workEnded{false};
        bool called = false;
        BackgroundJob job = BackgroundJob::run(
            context.get(),
            [&] {
                release.acquire();
                workEnded = true;
            },
            [&] { called = true; });
        if (destroyContext) {
            context.reset();
            release.release();
            ASSERT_TRUE(RunEventsUntil([&] { return workEnded.load(); }));
        } else {
            release.release();
            job.cancelAndWait();
            EXPECT_TRUE(workEnded.load()) << "the wait outlasts the work";
        }
        EXPECT_FALSE(RunEventsUntil([&] { return called; }, 200));
    }
}

TEST(WorkerThread, OneRunAtATimeStoppedByItsOwnFlagOrASharedOne)
{
    std::atomic<bool> shared{false};
    WorkerThread own;
    WorkerThread sharing(shared);
    for (WorkerThread *worker : {&own, &sharing}) {
        std::atomic<int> steps{0};
        ASSERT_TRUE(worker->start([&] {
            while (!worker->stopRequested())
                ++steps;
        }));
        EXPECT_TRUE(worker->isRunning());
        EXPECT_FALSE(worker->start([] {})) << "a second run while one is under way";
        EXPECT_FALSE(worker->wait(20)) << "runs until stopped";
        worker->requestStop();
        EXPECT_TRUE(worker->wait());
        EXPECT_FALSE(worker->isRunning());
        EXPECT_GT(steps.load(), 0);
    }
    EXPECT_TRUE(shared.load()) << "the shared flag is the one raised";

    // A stop asked for before the start ends the run at its first check.
    bool ranOn = false;
    ASSERT_TRUE(sharing.start([&] { ranOn = !sharing.stopRequested(); }));
    sharing.wait();
    EXPECT_FALSE(ranOn);
}

TEST(WorkerThread, DestructionStopsARunningWorkerAndWaits)
{
    std::atomic<bool> ended{false};
    {
        WorkerThread worker;
        ASSERT_TRUE(worker.start([&] {
            while (!worker.stopRequested())
                QThread::msleep(1);
            ended = true;
        }));
    }
    EXPECT_TRUE(ended.load());
}

namespace
{

int ThreadNiceness()
{
    return getpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)));
}

} // namespace

// The pool's jobs and the worker threads run at a lower priority than the thread that starts
// them (the GUI thread), so a busy machine serves the window first.
TEST(ThreadPriority, BackgroundThreadsYieldToTheStartingThread)
{
    const int mine = ThreadNiceness();
    std::atomic<int> pooled{mine};
    std::binary_semaphore done{0};
    BackgroundJob::detach([&] {
        pooled = ThreadNiceness();
        done.release();
    });
    ASSERT_TRUE(done.try_acquire_for(std::chrono::seconds(10)));
    std::atomic<int> worker{mine};
    WorkerThread thread;
    thread.start([&] { worker = ThreadNiceness(); });
    thread.wait();
    EXPECT_GT(pooled.load(), mine);
    EXPECT_GT(worker.load(), mine);
    EXPECT_EQ(ThreadNiceness(), mine);
}
