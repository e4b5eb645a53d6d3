#include "crawl/page_loader.h"

#include "crawl/page_fields.h"
#include "fetch/text_file.h"
#include "html/readable_text.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace pw
{

PageFetcher DefaultPageFetcher(const CrawlOptions &options)
{
    return [options](const QString &url, const std::atomic<bool> &stop) {
        return FetchPage(url, options, &stop);
    };
}

LoadedPage LoadPage(const QString &url, const PageFetcher &fetcher, const std::atomic<bool> &stop)
{
    LoadedPage page;
    QElapsedTimer clock;
    clock.start();
    if (QFileInfo(url).isFile()) {
        // A file read has no status of its own; it is a page that was read in full.
        page.fetch.body = ReadTextFile(url);
        page.fetch.statusCode = 200;
    } else {
        page.fetch = fetcher(url, stop);
    }
    page.elapsedMs = clock.elapsed();
    if (!page.fetch.body.isEmpty() && !stop.load()) {
        const QString text = CleanLines(GetReadableText(page.fetch.body));
        page.contentHash = ContentHash(text);
        page.words = CountWords(text);
    }
    return page;
}

PagePrefetcher::PagePrefetcher(PageFetcher fetcher, const std::atomic<bool> &stop)
    : m_fetcher(std::move(fetcher)), m_stop(stop), m_thread([this] { Work(); })
{
}

PagePrefetcher::~PagePrefetcher()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void PagePrefetcher::Request(qint64 row, const QString &url)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_pending)
            return;
        m_pending = true;
        m_ready = false;
        m_row = row;
        m_url = url;
    }
    m_wake.notify_all();
}

LoadedPage PagePrefetcher::Take(qint64 row, const QString &url)
{
    {
        std::unique_lock lock(m_mutex);
        if (m_pending && m_row == row && m_url == url) {
            m_wake.wait(lock, [this] { return m_ready; });
            m_pending = false;
            m_ready = false;
            return std::move(m_page);
        }
    }
    Drain();
    return LoadPage(url, m_fetcher, m_stop);
}

void PagePrefetcher::Drain()
{
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return !m_pending || m_ready; });
    m_pending = false;
    m_ready = false;
    m_page = LoadedPage();
}

void PagePrefetcher::Work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || (m_pending && !m_ready); });
        if (m_quit)
            return;
        const QString url = m_url;
        lock.unlock();
        LoadedPage page = LoadPage(url, m_fetcher, m_stop);
        lock.lock();
        m_page = std::move(page);
        m_ready = true;
        m_wake.notify_all();
    }
}

} // namespace pw
