#pragma once

#include "fetch/fetcher.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace pw
{

// Fetches one URL; stop aborts a transfer in progress.
using PageFetcher = std::function<FetchResult(const QString &url, const std::atomic<bool> &stop)>;

// FetchPage with the stack, time-outs, user agent and certificate rule of options.
PageFetcher DefaultPageFetcher(const CrawlOptions &options);

// One page as the crawl loop takes it: the fetch (or the local file read) and what is computed
// from the body alone. The readable text itself is not kept: only its hash and word count.
struct LoadedPage {
    FetchResult fetch;
    qint64 elapsedMs = 0; // how long the fetch or the file read took
    QString contentHash;  // ContentHash of the readable text; empty for an empty body
    qint32 words = 0;     // CountWords of the readable text
};

// Reads url as the crawl loop does: an existing local file is read as text and gets the status
// 200; anything else is fetched. The readable text is computed unless stop was set meanwhile.
LoadedPage LoadPage(const QString &url, const PageFetcher &fetcher, const std::atomic<bool> &stop);

// Loads the next page of the crawl on a worker thread while the crawl thread processes the
// current one. The pages are the same as when loaded in turn: a page's load depends only on its
// URL, and requests still leave in admission order.
class PagePrefetcher
{
  public:
    PagePrefetcher(PageFetcher fetcher, const std::atomic<bool> &stop);
    ~PagePrefetcher();
    PagePrefetcher(const PagePrefetcher &) = delete;
    PagePrefetcher &operator=(const PagePrefetcher &) = delete;

    // Starts loading the page of that row on the worker, unless a load is already under way.
    void Request(qint64 row, const QString &url);
    // The page of that row: the worker's load when it was requested, else loaded right here.
    LoadedPage Take(qint64 row, const QString &url);
    // Waits until the worker is idle, dropping what it loaded.
    void Drain();

  private:
    void Work();

    const PageFetcher m_fetcher;
    const std::atomic<bool> &m_stop;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_quit = false;
    bool m_pending = false; // a request is queued or being loaded
    bool m_ready = false;   // its page is in m_page
    qint64 m_row = -1;
    QString m_url;
    LoadedPage m_page;
    std::thread m_thread;
};

} // namespace pw
