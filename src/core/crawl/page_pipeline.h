#pragma once

#include "crawl/page_loader.h"
#include "threads/request_pacer.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace pw
{

// Loads the pages of a crawl ahead of the crawl thread, on loading threads of its own: up to
// `fetches` requests are in flight at once (a far server makes every request wait), started in
// admission order and no faster than the rate limit allows. The crawl thread still takes the
// pages one by one in admission order, and what a page yields depends only on its URL, so the
// crawl stores what a sequential crawl stores.
//
// The work on a fetched page is split into parts (PagePart) that any thread may take: a loading
// thread when it has no fetch to make, the crawl thread while it waits for that page.
class PagePipeline
{
  public:
    // fetches: requests in flight at most (1 for one at a time); maxPerSecond: requests started
    // per second at most, 0 for no limit; minInterval: the least time between two starts.
    PagePipeline(PageFetcher fetcher, std::shared_ptr<const CrawlLiveFlags> live,
                 const std::atomic<bool> &stop, int fetches = 1, int maxPerSecond = 0,
                 std::chrono::milliseconds minInterval = std::chrono::milliseconds::zero());
    ~PagePipeline();
    PagePipeline(const PagePipeline &) = delete;
    PagePipeline &operator=(const PagePipeline &) = delete;

    // The row that Request would queue next when the crawl thread is at row current, or -1
    // while the queue is full.
    qint64 NextRow(qint64 current) const;
    // Queues a row for loading; rows are queued one after the other in order.
    void Request(qint64 row, const QString &url);
    // The page of that row, queued first if it is not. Works on its parts while it waits. When
    // stop is set it returns as soon as nobody works on the page any more, unfinished.
    LoadedPage Take(qint64 row, const QString &url);

  private:
    enum class FetchState { Waiting, Running, Done };
    struct Slot {
        qint64 row = 0;
        QString url;
        FetchState fetch = FetchState::Waiting;
        int nextPart = 0;     // parts handed out so far
        int partsRunning = 0; // parts being computed now
        LoadedPage page;
    };

    // One step of work on the queue for the calling thread, run with the lock released: the
    // next fetch while fewer than the allowed fetches run and the rate allows one, else a part
    // of the oldest fetched page. False when there is none. With onlyFront, only work on the
    // front page is taken.
    // Without computeParts only fetches are taken.
    bool RunStep(std::unique_lock<std::mutex> &lock, bool onlyFront, bool computeParts = true);
    // A thread that only fetches, while it waits for a fetch to make.
    struct IdleFetcher {
        std::condition_variable wake;
        bool woken = false;
    };

    // Waits for a change, or until the rate limit lets the next request start. A thread that
    // only fetches passes its idle entry.
    void WaitForWork(std::unique_lock<std::mutex> &lock, IdleFetcher *fetcher = nullptr);
    // Whether one more request at once helps, by how fast the server answers; fetchOnly for
    // a thread that only fetches.
    bool FetchWanted(bool fetchOnly) const;
    void FetchTook(std::chrono::steady_clock::duration took);
    // Wakes the thread that only fetches and went idle last, if one is idle; under the lock.
    void WakeFetcher();
    void Work(bool computeParts);

    const PageFetcher m_fetcher;
    const std::shared_ptr<const CrawlLiveFlags> m_live;
    const std::atomic<bool> &m_stop;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    // The threads that only fetch and wait, the latest last. The latest is woken first: with a
    // server that answers at once one thread then makes nearly every fetch, as with a single
    // one, where waking them in turn costs a fifth more time on a local server.
    std::vector<IdleFetcher *> m_idleFetchers;
    std::deque<Slot> m_slots; // queued rows, oldest first; references stay valid on push_back
    const int m_fetches;
    const qsizetype m_queued; // pages queued at most: the next one and those loaded ahead
    RequestPacer m_pacer;
    int m_fetchesRunning = 0;
    double m_fetchMs = -1; // moving average of the requests' times; -1 before the first
    bool m_quit = false;
    std::vector<std::thread> m_threads;
};

} // namespace pw
