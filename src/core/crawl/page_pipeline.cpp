#include "crawl/page_pipeline.h"

namespace pw
{

PagePipeline::PagePipeline(PageFetcher fetcher, std::shared_ptr<const CrawlLiveFlags> live,
                           const std::atomic<bool> &stop)
    : m_fetcher(std::move(fetcher)), m_live(std::move(live)), m_stop(stop),
      m_thread([this] { Work(); })
{
}

PagePipeline::~PagePipeline()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

qint64 PagePipeline::NextRow(qint64 current) const
{
    std::lock_guard lock(m_mutex);
    if (m_slots.empty())
        return current + 1;
    if (qsizetype(m_slots.size()) >= kQueued)
        return -1;
    return m_slots.back().row + 1;
}

void PagePipeline::Request(qint64 row, const QString &url)
{
    {
        std::lock_guard lock(m_mutex);
        if (qsizetype(m_slots.size()) >= kQueued ||
            (!m_slots.empty() && row != m_slots.back().row + 1))
            return;
        Slot slot;
        slot.row = row;
        slot.url = url;
        m_slots.push_back(std::move(slot));
    }
    m_changed.notify_all();
}

bool PagePipeline::RunStep(std::unique_lock<std::mutex> &lock, bool onlyFront)
{
    const size_t reach = onlyFront ? std::min<size_t>(1, m_slots.size()) : m_slots.size();
    // Fetches go one at a time, in queue order.
    if (!m_fetchRunning) {
        for (size_t i = 0; i < reach; ++i) {
            Slot &slot = m_slots[i];
            if (slot.fetch == FetchState::Done)
                continue;
            if (slot.fetch != FetchState::Waiting || m_stop.load())
                break;
            slot.fetch = FetchState::Running;
            m_fetchRunning = true;
            lock.unlock();
            ReadPage(slot.page, slot.url, m_fetcher, m_stop);
            lock.lock();
            slot.fetch = FetchState::Done;
            m_fetchRunning = false;
            m_changed.notify_all();
            return true;
        }
    }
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
    }
    Slot &slot = m_slots.front();
    for (;;) {
        const bool idle = slot.fetch != FetchState::Running && slot.partsRunning == 0;
        const bool complete = slot.fetch == FetchState::Done && slot.nextPart >= kPagePartCount;
        if (idle && (complete || m_stop.load()))
            break;
        if (!RunStep(lock, true))
            m_changed.wait(lock);
    }
    LoadedPage page = std::move(slot.page);
    m_slots.pop_front();
    lock.unlock();
    m_changed.notify_all();
    return page;
}

void PagePipeline::Work()
{
    std::unique_lock lock(m_mutex);
    while (!m_quit) {
        if (!RunStep(lock, false))
            m_changed.wait(lock);
    }
}

} // namespace pw
