#include "stop_signals.h"

#include <csignal>

namespace pw::cli
{

namespace
{

std::atomic<std::atomic<bool> *> g_stopFlag{nullptr};
struct sigaction g_oldInt;
struct sigaction g_oldTerm;

extern "C" void OnStopSignal(int)
{
    // Only a lock-free atomic store: safe inside a signal handler.
    if (std::atomic<bool> *flag = g_stopFlag.load())
        flag->store(true);
}

} // namespace

StopOnSignals::StopOnSignals(std::atomic<bool> &stopFlag)
{
    static_assert(std::atomic<bool>::is_always_lock_free);
    g_stopFlag.store(&stopFlag);
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND; // the next signal gets the default action again
    sigaction(SIGINT, &action, &g_oldInt);
    sigaction(SIGTERM, &action, &g_oldTerm);
}

StopOnSignals::~StopOnSignals()
{
    sigaction(SIGINT, &g_oldInt, nullptr);
    sigaction(SIGTERM, &g_oldTerm, nullptr);
    g_stopFlag.store(nullptr);
}

} // namespace pw::cli
