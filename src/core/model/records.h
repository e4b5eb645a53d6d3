#pragma once

#include "model/content_digest.h"
#include "model/counted_rows.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <type_traits>
#include <vector>

namespace pw
{

// How a reader holds a list's lock: shared where the list allows several readers at once.
template <typename Mutex>
using ReadLock = std::conditional_t<std::is_same_v<Mutex, std::shared_mutex>,
                                    std::shared_lock<Mutex>, std::lock_guard<Mutex>>;

// Runs fn(row, rowAt(row)) on rows [first, last) of a guarded list of sizeOf() rows, taking the
// lock once per block of rows; rows that no longer exist (the list was emptied meanwhile) end the
// visit.
template <typename Mutex, typename SizeOf, typename RowAt, typename Fn>
void VisitRowsInBlocks(Mutex &mutex, SizeOf sizeOf, RowAt rowAt, qsizetype first, qsizetype last,
                       Fn &fn)
{
    constexpr qsizetype kBlock = 4096;
    for (qsizetype begin = std::max<qsizetype>(first, 0); begin < last; begin += kBlock) {
        ReadLock<Mutex> lock(mutex);
        const qsizetype end = std::min({last, begin + kBlock, qsizetype(sizeOf())});
        if (begin >= end)
            return;
        for (qsizetype row = begin; row < end; ++row)
            fn(row, rowAt(size_t(row)));
    }
}

// The same over a guarded container's items.
template <typename Mutex, typename Items, typename Fn>
void VisitInBlocks(Mutex &mutex, const Items &items, qsizetype first, qsizetype last, Fn &fn)
{
    VisitRowsInBlocks(
        mutex, [&items] { return items.size(); },
        [&items](size_t row) -> const auto & { return items[row]; }, first, last, fn);
}

// One admitted page.
struct TInternalUrl {
    QString FPage;              // the URL exactly as admitted; the page list's key
    QString FTime;              // load time in seconds, one decimal; empty until fetched
    QString FLength;            // length of FPage without a leading "http://" or "https://"
    QString FResponse;          // status code text; empty until fetched
    qint32 FWords = -1;         // word count of the readable text; -1 means not counted
    qint32 FDeep = 0;           // depth; 0 for the start URL
    ContentDigest FContentHash; // hash of the readable text, or empty
};

// One distinct link target, for the Links view.
struct TFoundlinks {
    QString FPage;     // LINKS.LINK
    QString FType;     // LINKS.TYPE
    QString FCount;    // number of LINKS rows with that link
    QString FResponse; // status code text; empty until probed
};

// The page list. Appended by the crawler while other threads read it: every access holds the
// lock, readers get copies, and a deque never moves an element on append. The duplicate test is
// a hash of exact, case-sensitive URLs.
//
// Readers share the lock. A plain mutex let a reader that takes it block after block (a copy
// of the whole list) win it again and again over the window, which waited for the whole copy.
class InternalUrlList
{
  public:
    void clear();
    // Appends the entry unless its FPage is already listed; returns its row, or -1 when listed.
    qsizetype append(const TInternalUrl &entry);
    bool contains(const QString &page) const;
    qsizetype indexOf(const QString &page) const;
    qsizetype size() const;
    TInternalUrl at(qsizetype row) const;
    // Runs fn on the entry of that row under the lock; fn must not touch the list itself.
    template <typename Fn> void update(qsizetype row, Fn fn)
    {
        std::unique_lock lock(m_mutex);
        if (row >= 0 && row < qsizetype(m_items.size()))
            fn(m_items[size_t(row)]);
    }
    std::vector<TInternalUrl> snapshot() const;
    // Runs fn(row, entry) on rows [first, last) that exist, a block at a time under the lock, so
    // a reader on another thread scans a long list without copying it and without holding the
    // crawler up for the whole scan.
    template <typename Fn> void visit(qsizetype first, qsizetype last, Fn fn) const
    {
        VisitInBlocks(m_mutex, m_items, first, last, fn);
    }

  private:
    mutable std::shared_mutex m_mutex; // the rows
    std::deque<TInternalUrl> m_items;
    // The index has a lock of its own, taken before m_mutex when both are: a view reading rows
    // must not wait while a million URLs are rehashed.
    mutable std::mutex m_indexMutex;
    QHash<QString, qsizetype> m_index;
};

// Distinct first folders in order of first appearance, guarded like the page list.
class CategoryList
{
  public:
    void clear();
    // Adds the text when it is new; returns true when it was added.
    bool add(const QString &category);
    bool contains(const QString &category) const;
    qsizetype size() const;
    QString at(qsizetype row) const;
    QStringList snapshot() const;
    // As InternalUrlList::visit.
    template <typename Fn> void visit(qsizetype first, qsizetype last, Fn fn) const
    {
        VisitInBlocks(m_mutex, m_items, first, last, fn);
    }

  private:
    mutable std::mutex m_mutex;
    std::deque<QString> m_items;
    QSet<QString> m_seen;
};

// Distinct link targets. Rebuilt by the refresh; the status checker replaces one FResponse at a
// time. The rows are a query's, or the rows a counter left during a crawl (their type is the
// counter's extra text), which are read without a copy of every target.
class FoundLinkList
{
  public:
    void clear();
    void assign(std::vector<TFoundlinks> links);
    void assign(std::shared_ptr<const CountedRows> counted);
    qsizetype size() const;
    TFoundlinks at(qsizetype row) const;
    void setResponse(qsizetype row, const QString &response);
    std::vector<TFoundlinks> snapshot() const;
    // As InternalUrlList::visit.
    template <typename Fn> void visit(qsizetype first, qsizetype last, Fn fn) const
    {
        VisitRowsInBlocks(
            m_mutex, [this] { return sizeLocked(); }, [this](size_t row) { return rowLocked(row); },
            first, last, fn);
    }

  private:
    qsizetype sizeLocked() const;
    TFoundlinks rowLocked(size_t row) const;

    mutable std::mutex m_mutex;
    std::vector<TFoundlinks> m_items;
    std::shared_ptr<const CountedRows> m_counted;
    std::vector<QString> m_countedResponses; // made at the first status
};

enum class CrawlScope { Domain, Subdomain };
enum class HttpStack { V1, V3 };
// What the crawl does with robots.txt (the RobotsTxt setting): Respect records blocked URLs
// without fetching them and keeps to Crawl-delay; Report fetches them and marks them blocked;
// Ignore never asks.
enum class RobotsMode { Respect, Report, Ignore };
// Where a crawl keeps its project database: a working file, or memory only.
enum class DatabaseLocation { File, Memory };

// Options that a menu may change while a crawl runs; read afresh at each use.
struct CrawlLiveFlags {
    std::atomic<bool> removeAnchors{true};
    std::atomic<bool> removeQueryString{false};
    std::atomic<bool> followRedirects{true};
    std::atomic<bool> stripHtmlMarkup{true};
    std::atomic<bool> displayWordCount{true};
};

// What the crawl engine reads. Copies share the live flags.
struct CrawlOptions {
    QString startUrl;
    CrawlScope scope = CrawlScope::Domain;
    quint64 pageLimit = 100;
    int threads = 1;          // pages fetched at once; 1 is one request at a time
    int maxUrlsPerSecond = 0; // requests started per second at most; 0 for no limit
    QString ignoreExtensions; // trimmed, words separated by single spaces
    QString ignoreUrlMasks;   // one mask per line
    int connectionTimeoutMs = 10000;
    int responseTimeoutMs = 10000;
    QString userAgent;
    HttpStack httpStack = HttpStack::V1;
    bool verifyCertificates = true;
    RobotsMode robotsTxt = RobotsMode::Report;
    int slowResponseMs = 1000; // the audit's limit for a page's response time
    QString internalWord = QStringLiteral("Internal");
    QString externalWord = QStringLiteral("External");
    std::shared_ptr<CrawlLiveFlags> live = std::make_shared<CrawlLiveFlags>();
};

// Run state shared by the crawler, the fetcher, the status checker and the window.
struct CrawlState {
    std::atomic<bool> StopRequested{false};
    std::atomic<quint64> AdmittedCount{0};
    std::atomic<quint64> PageLimit{1};
};

// Length of a URL without a leading "http://" or "https://" (case-sensitive prefix test).
qsizetype UrlLengthNoScheme(const QString &url);

} // namespace pw
