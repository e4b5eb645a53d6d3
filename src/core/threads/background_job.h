#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace pw
{

// One piece of work run once on a shared pool of threads, its result handed to a callback on
// the thread of a context object (the GUI thread for a window's parts). The callback never runs
// once the context is destroyed or the job cancelled, so a window that closes meanwhile never
// hears of it. The work must not throw and must not wait for the context's thread.
class BackgroundJob
{
  public:
    BackgroundJob() = default;

    // Runs work() on the pool, then done(result) on context's thread; done() takes no argument
    // when work returns nothing.
    template <typename Work, typename Done>
    static BackgroundJob run(QObject *context, Work work, Done done);
    // Runs work() on the pool with nobody to hear of its end.
    static void detach(std::function<void()> work);

    // From run() until its callback has run or it was cancelled.
    bool pending() const;
    // Drops the callback and returns once the work has ended (closing a window).
    void cancelAndWait();

  private:
    struct State;
    static BackgroundJob start(QObject *context, std::function<void()> work,
                               std::function<void()> done);

    std::shared_ptr<State> m_state;
};

template <typename Work, typename Done>
BackgroundJob BackgroundJob::run(QObject *context, Work work, Done done)
{
    using Result = std::invoke_result_t<Work &>;
    if constexpr (std::is_void_v<Result>) {
        return start(context, std::move(work), std::move(done));
    } else {
        // Shared between the two halves: filled on the pool, taken on the context's thread.
        auto result = std::make_shared<std::optional<Result>>();
        return start(
            context, [work = std::move(work), result]() mutable { result->emplace(work()); },
            [done = std::move(done), result]() mutable { done(std::move(**result)); });
    }
}

} // namespace pw
