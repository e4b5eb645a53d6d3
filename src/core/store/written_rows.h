#pragma once

#include <QString>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace pw
{

// The grouped columns of the rows a crawl wrote since a reader last took them: what the result
// lists need to be brought up to date without grouping the whole tables again.
struct WrittenRowBatch {
    struct Link {
        QString link;
        QString type;
        QString anchor;
    };
    struct Page {
        QString title;
        QString description;
        bool wasQueued = false; // its row was written at admission, with NULL texts
    };
    struct Heading {
        int level = 1; // 1 to 4
        QString value;
    };
    std::vector<Link> links;
    std::vector<Page> pages;
    std::vector<Heading> headings;
    qint64 queuedPages = 0; // PAGES rows written at admission (NULL title and description)
};

// Filled by the crawl's writer as its rows are written and taken by the refresh, on any threads.
// A write that failed, even in part, leaves rows that cannot be told apart: the reader is told so
// and groups the tables again instead.
class WrittenRows
{
  public:
    // Rows held before onFull is called (from the writing thread, after the rows are added), so
    // that a reader that seldom takes them (no refresh during a command-line crawl) still keeps
    // memory flat: onFull takes them and counts them at once.
    static constexpr size_t kFull = 65536;
    void setOnFull(std::function<void()> onFull)
    {
        std::lock_guard lock(m_mutex);
        m_onFull = std::move(onFull);
    }

    void addLinks(std::vector<WrittenRowBatch::Link> &&links)
    {
        std::unique_lock lock(m_mutex);
        if (m_batch.links.empty())
            m_batch.links = std::move(links);
        else
            m_batch.links.insert(m_batch.links.end(), std::make_move_iterator(links.begin()),
                                 std::make_move_iterator(links.end()));
        notifyIfFull(lock);
    }
    void addPage(WrittenRowBatch::Page page, std::vector<WrittenRowBatch::Heading> headings)
    {
        std::unique_lock lock(m_mutex);
        m_batch.pages.push_back(std::move(page));
        m_batch.headings.insert(m_batch.headings.end(), std::make_move_iterator(headings.begin()),
                                std::make_move_iterator(headings.end()));
        notifyIfFull(lock);
    }
    void addQueuedPage()
    {
        std::lock_guard lock(m_mutex);
        ++m_batch.queuedPages;
    }
    void markIncomplete()
    {
        std::lock_guard lock(m_mutex);
        m_incomplete = true;
    }
    bool incomplete() const
    {
        std::lock_guard lock(m_mutex);
        return m_incomplete;
    }
    WrittenRowBatch take()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_batch, WrittenRowBatch());
    }

  private:
    void notifyIfFull(std::unique_lock<std::mutex> &lock)
    {
        if (m_batch.links.size() + m_batch.headings.size() + m_batch.pages.size() < kFull ||
            !m_onFull)
            return;
        const std::function<void()> onFull = m_onFull;
        lock.unlock(); // onFull takes the rows
        onFull();
    }

    mutable std::mutex m_mutex;
    WrittenRowBatch m_batch;
    bool m_incomplete = false;
    std::function<void()> m_onFull;
};

} // namespace pw
