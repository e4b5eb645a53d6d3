#include "crawl/page_pipeline.h"

#include <algorithm>

namespace pw
{

PagePipeline::PagePipeline(PageFetcher fetcher, std::shared_ptr<const CrawlLiveFlags> live,
                           const std::atomic<bool> &stop, int fetches, int maxPerSecond,
                           std::chrono::milliseconds minInterval)
    : m_fetcher(std::move(fetcher)), m_live(std::move(live)), m_stop(stop),
      m_fetches(std::max(1, fetches)), m_queued(std::max(3, m_fetches + 2)),
      m_pacer(maxPerSecond, minInterval)
{
    // One loading thread per request in flight: a request blocks the thread that makes it.
    // Only the first also computes pages' parts: with more threads computing than cores, they
    // and the crawl thread would only take turns.
    for (int i = 0; i < m_fetches; ++i)
        m_threads.emplace_back([this, i] { Work(i == 0); });
}

PagePipeline::~PagePipeline()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        while (!m_idleFetchers.empty())
            WakeFetcher();
    }
    m_changed.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

qint64 PagePipeline::NextRow(qint64 current) const
{
    std::lock_guard lock(m_mutex);
    if (m_slots.empty())
        return current + 1;
    if (qsizetype(m_slots.size()) >= m_queued)
        return -1;
    return m_slots.back().row + 1;
}

void PagePipeline::Request(qint64 row, const QString &url)
{
    {
        std::lock_guard lock(m_mutex);
        if (qsizetype(m_slots.size()) >= m_queued ||
            (!m_slots.empty() && row != m_slots.back().row + 1))
            return;
        Slot slot;
        slot.row = row;
        slot.url = url;
        m_slots.push_back(std::move(slot));
        WakeFetcher();
    }
    m_changed.notify_all();
}

bool PagePipeline::RunStep(std::unique_lock<std::mutex> &lock, bool onlyFront, bool computeParts)
{
    const size_t reach = onlyFront ? std::min<size_t>(1, m_slots.size()) : m_slots.size();
    // Fetches start in queue order, as many at once as allowed and no faster than the rate.
    if (!m_stop.load() && FetchWanted(!computeParts) &&
        m_pacer.mayStart(std::chrono::steady_clock::now())) {
        for (size_t i = 0; i < reach; ++i) {
            Slot &slot = m_slots[i];
            if (slot.fetch != FetchState::Waiting)
                continue;
            slot.fetch = FetchState::Running;
            ++m_fetchesRunning;
            const auto started = std::chrono::steady_clock::now();
            m_pacer.started(started);
            lock.unlock();
            ReadPage(slot.page, slot.url, m_fetcher, m_stop);
            lock.lock();
            FetchTook(std::chrono::steady_clock::now() - started);
            slot.fetch = FetchState::Done;
            --m_fetchesRunning;
            m_changed.notify_all();
            WakeFetcher();
            return true;
        }
    }
    if (!computeParts)
        return false;
    for (size_t i = 0; i < reach; ++i) {
        Slot &slot = m_slots[i];
        if (slot.fetch != FetchState::Done || slot.nextPart >= kPagePartCount || m_stop.load())
            continue;
        const auto part = PagePart(slot.nextPart++);
        ++slot.partsRunning;
        lock.unlock();
        ComputePagePart(slot.page, part, *m_live, m_stop);
        lock.lock();
        --slot.partsRunning;
        m_changed.notify_all();
        return true;
    }
    return false;
}

bool PagePipeline::FetchWanted(bool fetchOnly) const
{
    // A server that answers within a few milliseconds is near (this machine, the local
    // network): the page work, not the server, sets the pace, and one request at a time made
    // by the thread that also works on the pages keeps the crawl fed, as with one fetch. More
    // requests at once, or handing pages from thread to thread, only take the cores the page
    // work needs (a local server shares them). A far server makes every request wait: then
    // all are wanted.
    constexpr double kNearServerMs = 3.0;
    if (m_fetchMs >= 0 && m_fetchMs < kNearServerMs)
        return !fetchOnly && m_fetchesRunning == 0;
    return m_fetchesRunning < m_fetches;
}

void PagePipeline::FetchTook(std::chrono::steady_clock::duration took)
{
    // A moving average over the last few dozen requests: one slow page does not turn a near
    // server far, a site that slows down is followed within a second or so.
    const double ms = std::chrono::duration<double, std::milli>(took).count();
    m_fetchMs = m_fetchMs < 0 ? ms : m_fetchMs + (ms - m_fetchMs) / 32.0;
}

LoadedPage PagePipeline::Take(qint64 row, const QString &url)
{
    std::unique_lock lock(m_mutex);
    // Pages queued before this row are no longer wanted; wait until nobody works on them.
    while (!m_slots.empty() && m_slots.front().row != row) {
        Slot &front = m_slots.front();
        if (front.fetch != FetchState::Running && front.partsRunning == 0) {
            m_slots.pop_front();
            continue;
        }
        m_changed.wait(lock);
    }
    if (m_slots.empty()) {
        Slot slot;
        slot.row = row;
        slot.url = url;
        m_slots.push_back(std::move(slot));
        m_changed.notify_all();
        WakeFetcher();
    }
    Slot &slot = m_slots.front();
    for (;;) {
        const bool idle = slot.fetch != FetchState::Running && slot.partsRunning == 0;
        const bool complete = slot.fetch == FetchState::Done && slot.nextPart >= kPagePartCount;
        if (idle && (complete || m_stop.load()))
            break;
        if (!RunStep(lock, true))
            WaitForWork(lock);
    }
    LoadedPage page = std::move(slot.page);
    m_slots.pop_front();
    WakeFetcher(); // a slot is free for the next fetch
    lock.unlock();
    m_changed.notify_all();
    return page;
}

void PagePipeline::WaitForWork(std::unique_lock<std::mutex> &lock, IdleFetcher *fetcher)
{
    // Threads that only fetch wake, one at a time, for what lets a fetch start, not for every
    // finished part: with many of them every change would wake them all.
    const bool rateHolds = m_fetchesRunning < m_fetches && !m_stop.load() &&
                           !m_pacer.mayStart(std::chrono::steady_clock::now());
    if (!fetcher) {
        if (rateHolds)
            m_changed.wait_until(lock, m_pacer.nextStart());
        else
            m_changed.wait(lock);
        return;
    }
    fetcher->woken = false;
    m_idleFetchers.push_back(fetcher);
    if (rateHolds)
        fetcher->wake.wait_until(lock, m_pacer.nextStart(), [&] { return fetcher->woken; });
    else
        fetcher->wake.wait(lock, [&] { return fetcher->woken; });
    if (!fetcher->woken)
        std::erase(m_idleFetchers, fetcher);
}

void PagePipeline::WakeFetcher()
{
    // Only for a fetch that may start: a thread woken for nothing costs two switches.
    if (m_idleFetchers.empty() || (!m_quit && (!FetchWanted(true) || m_stop.load())))
        return;
    if (!m_quit && std::none_of(m_slots.begin(), m_slots.end(),
                                [](const Slot &slot) { return slot.fetch == FetchState::Waiting; }))
        return;
    IdleFetcher *fetcher = m_idleFetchers.back();
    m_idleFetchers.pop_back();
    fetcher->woken = true;
    fetcher->wake.notify_one();
}

void PagePipeline::Work(bool computeParts)
{
    IdleFetcher idle;
    std::unique_lock lock(m_mutex);
    while (!m_quit) {
        if (!RunStep(lock, false, computeParts))
            WaitForWork(lock, computeParts ? nullptr : &idle);
    }
}

} // namespace pw
