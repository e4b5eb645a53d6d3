/*
 * Runs a breadth-first crawl over the shared page list. The start URL is admitted first. Then each
 * listed row is taken from a PagePipeline that loads pages ahead, its fields, signals and links
 * are written through the CrawlWriter inside one page batch, and each found link goes through
 * Process, which may append rows the loop reaches later. Shared state includes the page list, the
 * crawl state's counters and stop flag, the inlink tallies kept by row, and the skip log, flushed
 * in groups. m_links is valid only while CollectNow runs, so Process must be reached only from
 * there.
 */
#include "crawl/collector.h"

#include "crawl/page_signals.h"
#include "crawl/process_link.h"
#include "html/entities.h"
#include "html/markup.h"
#include "model/number_texts.h"
#include "store/project_store.h"
#include "text/text_search.h"
#include "urls/url_rules.h"

namespace pw
{

namespace
{

// Seconds with one decimal, rounded half up, always with a point ("0.0"): the project file
// outlives the locale it was crawled under.
QString FormatLoadTime(qint64 elapsedMs)
{
    // Adding 50 before the integer division by 100 rounds to tenths half up: 1249 ms gives 1299 /
    // 100 = 12 tenths, 1250 ms gives 13; a negative elapsed time is clamped to 0 first.
    return TenthsText((qMax<qint64>(elapsedMs, 0) + 50) / 100);
}

// RemoveTags, trim, HtmlDecode; most anchors are plain words, which come back as they are
// without a copy.
QString StrippedAnchor(const QString &anchorText)
{
    // RemoveTags runs only when a '<' is present, so tag-free text keeps its shared data.
    const QString withoutTags = anchorText.contains(u'<') ? RemoveTags(anchorText) : anchorText;
    const QStringView trimmed = TrimLow(withoutTags);
    // When trimming removed nothing and there is no '&' to decode, the string is returned as it
    // is; otherwise the trimmed view goes through HtmlDecode.
    if (trimmed.size() == withoutTags.size() && !trimmed.contains(u'&'))
        return withoutTags;
    return HtmlDecode(trimmed);
}

} // namespace

// A page's writes, begun when it is taken up and ended when it is left, whichever way.
class TCollector::PageBatch
{
  public:
    // The group is closed in the destructor, so a return or an exception inside a batch's scope
    // still ends the page; copying is deleted because a copy would end the same page twice.
    explicit PageBatch(TCollector &collector) : m_collector(collector)
    {
        m_collector.m_writer.beginPage();
    }
    ~PageBatch() { m_collector.m_writer.endPage(); }
    PageBatch(const PageBatch &) = delete;
    PageBatch &operator=(const PageBatch &) = delete;

  private:
    TCollector &m_collector;
};

// For "x.org/blog/post" the first slash is at 5 and the next at 10, so mid(6, 4) gives "blog";
// "x.org/blog" has no second slash and gives an empty string.
QString FirstFolder(const QString &url)
{
    const QString rest = StripScheme(url);
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    const qsizetype next = rest.indexOf(QLatin1Char('/'), slash + 1);
    if (next < 0)
        return {};
    return rest.mid(slash + 1, next - slash - 1);
}

// The writer's error callback captures this, and the robots fetcher captures the state's stop flag
// by reference, so the state must outlive the collector. m_thread is bound to that same
// StopRequested flag, so requestStop and the loop's checks read one flag.
TCollector::TCollector(const CrawlOptions &options, CrawlState &state, InternalUrlList &urls,
                       CategoryList &categories, ProjectStore &store, CrawlObserver &observer)
    : m_options(options), m_state(state), m_urls(urls), m_categories(categories),
      m_observer(observer), m_fetcher(DefaultPageFetcher(options)), m_store(store),
      m_writer(store,
               [this](const QString &error, bool boxed) { m_observer.StoreError(error, boxed); }),
      m_robots(std::make_unique<RobotsGate>(
          options.robotsTxt,
          [fetch = FetchOptionsOf(options), &stop = state.StopRequested](const QString &url) {
              return FetchRobotsTxt(url, fetch, &stop);
          })),
      m_thread(state.StopRequested)
{
}

TCollector::~TCollector() = default;

void TCollector::setFetcher(PageFetcher fetcher)
{
    m_fetcher = std::move(fetcher);
}

// GatedFetcher keeps a raw pointer to the current gate, so replacing the gate must happen before
// the pipeline is built; the old gate and whatever it had learned are destroyed here.
void TCollector::setRobotsFetcher(RobotsGate::Fetcher fetcher)
{
    m_robots = std::make_unique<RobotsGate>(m_options.robotsTxt, std::move(fetcher));
}

PageFetcher TCollector::GatedFetcher() const
{
    // Outside Respect the plain fetcher is handed over unchanged; under Respect the lambda copies
    // the fetcher and keeps the gate's raw pointer.
    if (m_robots->mode() != RobotsMode::Respect)
        return m_fetcher;
    return [gate = m_robots.get(), fetch = m_fetcher](const QString &url,
                                                      const std::atomic<bool> &stop) {
        if (gate->mayFetch(url))
            return fetch(url, stop);
        // A blocked URL still yields a FetchResult, carrying only the error message, so the
        // pipeline has a result for that row.
        FetchResult blocked;
        blocked.errorMessage = QStringLiteral("Blocked by robots.txt: not fetched.");
        return blocked;
    };
}

// Both a false return and an exception end in CrawlFailed, after RunClockStop; a completed crawl
// has already reported CrawlCompleted inside CollectNow, before the clock stops.
void TCollector::Execute()
{
    m_observer.RunClockStart();
    QString error;
    bool completed = false;
    try {
        completed = CollectNow(&error);
    } catch (const std::exception &e) {
        error = QString::fromLocal8Bit(e.what());
    }
    m_observer.RunClockStop();
    if (!completed)
        m_observer.CrawlFailed(error);
}

// Returns false only when the link processor reports an error (an invalid ignore mask), copying
// its message to *error. The skip, admit and recorded outcomes are checked independently, so one
// link can both be noted as skipped and written as a LINKS row.
bool TCollector::Process(const QString &href, const QString &pageUrl, const QString &followType,
                         const QString &anchorText, const QString &baseHref, qint32 depth,
                         QString *error)
{
    const LinkOutcome outcome = m_links->ProcessLink(href, pageUrl, anchorText, baseHref);
    if (outcome.error) {
        *error = outcome.error->message();
        return false;
    }
    if (outcome.skip) {
        SkipReason reason = *outcome.skip;
        // A redirect is no link: its target outside the crawl says so.
        if (!m_countingLinks && !pageUrl.isEmpty() &&
            (reason.kind == SkipKind::External || reason.kind == SkipKind::OutsideScope))
            reason.kind = SkipKind::RedirectOutsideScope;
        NoteSkipped(outcome.skippedUrl, reason, pageUrl);
    }
    if (outcome.admit) {
        // An already listed URL returns its existing row, so repeated links still count as
        // inlinks, but only while a page's own links are processed.
        const qsizetype row = InternalListeyeEkle(outcome.url, depth);
        if (m_countingLinks && row >= 0)
            CountInlink(row);
        // A negative row for a non-empty URL means the page limit stopped admission. Otherwise a
        // listed URL that robots.txt blocks under Respect is also noted as skipped with its
        // blocking rule; the loop later stores only signals for it.
        if (row < 0 && !outcome.url.isEmpty())
            NoteSkipped(
                outcome.url,
                {SkipKind::UrlLimit,
                 QStringLiteral("Internal URL limit %1 reached").arg(m_state.PageLimit.load())},
                pageUrl);
        else if (m_robots->mode() == RobotsMode::Respect &&
                 m_robots->verdict(outcome.url) == RobotsVerdict::Blocked)
            NoteSkipped(outcome.url, {SkipKind::RobotsTxt, m_robots->blockingRule(outcome.url)},
                        pageUrl);
    }
    if (outcome.recorded)
        AddLinkRow(outcome.url, pageUrl, followType, outcome.anchor, outcome.typeWord);
    return true;
}

// Release clears m_links on every exit, exceptions included, so the pointer does not outlive the
// processor on this stack frame.
bool TCollector::CollectNow(QString *error)
{
    // The ignore masks live as long as the loop, as IgnoreURLS does.
    const LinkProcessor links(m_options);
    m_links = &links;
    struct Release {
        const LinkProcessor *&links;
        ~Release() { links = nullptr; }
    } release{m_links};
    const bool completed = CrawlPages(error);
    if (completed)
        m_observer.CrawlCompleted(true);
    return completed;
}

// CommitAtEnd's destructor runs on a stop, an error return or an exception alike, writing pending
// skips, then inlinks and redirect chains, then committing.
bool TCollector::CrawlPages(QString *error)
{
    // However the loop ends, the last group is committed before the crawl is reported done.
    struct CommitAtEnd {
        TCollector &collector;
        ~CommitAtEnd()
        {
            collector.WriteSkipped();
            collector.FinishSignals();
            collector.m_writer.commit();
        }
    } commitAtEnd{*this};
    qint32 depth = 0;
    {
        // The start URL is admitted in its own batch at depth 0 with no source page; an invalid
        // ignore mask ends the crawl here, before any fetch.
        PageBatch batch(*this);
        if (!Process(m_options.startUrl, {}, {}, {}, {}, 0, error))
            return false;
    }
    // Under Respect the start host's Crawl-delay is the least time between two requests.
    const auto crawlDelay =
        std::chrono::milliseconds(qint64(m_robots->crawlDelaySeconds(m_options.startUrl) * 1000.0));
    PagePipeline pipeline(GatedFetcher(), m_options.live, m_state.StopRequested, m_options.threads,
                          m_options.maxUrlsPerSecond, crawlDelay);
    const CrawlLiveFlags &live = *m_options.live;
    qint64 index = 0;
    // The list grows as links are admitted, so its size is read again on each pass; rows are
    // appended and index only moves forward, which gives the breadth-first order.
    while (index < m_urls.size()) {
        m_observer.ProgressTotal(m_urls.size());
        if (m_state.StopRequested.load())
            break;
        const TInternalUrl entry = m_urls.at(index);
        const QString &url = entry.FPage;
        m_observer.ProgressPage(index + 1, m_urls.size(), url);
        LoadedPage page = pipeline.Take(index, url);
        if (m_state.StopRequested.load())
            break; // the page keeps only its admission data
        // Queuing before this page is stored lets the following rows load while it is written.
        QueueAhead(pipeline, index);

        const RobotsVerdict robots = m_robots->verdict(url);
        // A blocked page gets no page row and is not counted in m_storedPages; it is not fetched,
        // and only its signals row is written.
        if (robots == RobotsVerdict::Blocked && m_robots->mode() == RobotsMode::Respect) {
            // Recorded, not fetched: the admitted row stays as it is, the signals say why.
            PageBatch batch(*this);
            m_writer.storeSignals(SignalsOfBlockedPage(m_writer.pageId(url)));
            ++index;
            continue;
        }

        const FetchResult &fetch = page.fetch;
        const QString loadTime = FormatLoadTime(page.elapsedMs);
        // Words are counted only for status 200 with the word count shown; otherwise FWords is -1
        // while the stored word text is "0".
        const bool counted = fetch.statusCode == 200 && live.displayWordCount.load();
        const qint32 words = counted ? page.words : 0;
        m_urls.update(index, [&](TInternalUrl &e) {
            e.FContentHash = ContentDigest(page.contentHash);
            e.FTime = loadTime;
            e.FResponse = DecimalText(fetch.statusCode);
            e.FWords = counted ? words : -1;
        });
        m_observer.PageRowChanged(index);
        // Only row 0 records a start page error, for no answer (status <= 0) or status >= 400; a
        // 404 with an empty message gives "HTTP status 404". The mutex is there because
        // startPageError may be read from another thread.
        if (index == 0 && (fetch.statusCode <= 0 || fetch.statusCode >= 400)) {
            const std::lock_guard lock(m_startPageMutex);
            m_startPageError = fetch.errorMessage.isEmpty()
                                   ? QStringLiteral("HTTP status %1").arg(fetch.statusCode)
                                   : fetch.errorMessage;
        }

        // One batch spans storePage, the signals and all link processing of this page, so the
        // page's rows form one group.
        PageBatch batch(*this);
        // The fields were computed with the markup flag of that moment; a flag switched since
        // then is the one StorePage reads.
        if (page.fieldsStripped != live.stripHtmlMarkup.load())
            page.fields = ComputePageFields(fetch.body, !page.fieldsStripped);
        const qint64 pageId = m_writer.storePage(url, page.fields, QString::number(words),
                                                 page.contentHash, loadTime, fetch.statusCode);
        StoreSignals(pageId, url, page, robots);
        ++m_storedPages;
        if (live.followRedirects.load() && !fetch.redirectTarget.isEmpty()) {
            // The target is queued like a found link; the redirect's own body is not scanned.
            ++index;
            if (!Process(fetch.redirectTarget, url, {}, {}, {}, depth, error))
                return false;
        } else {
            // Links found on a page are admitted one level deeper than the page's own row.
            depth = entry.FDeep + 1;
            // CountInlink uses this row to ignore self links and to count each source page once.
            m_linkingRow = index;
            if (!ProcessPageLinks(page.links, url, depth, error))
                return false;
            m_observer.ProgressTotal(m_urls.size());
            // The links may have admitted new rows, which can now be queued for loading.
            QueueAhead(pipeline, index);
            ++index;
        }
    }
    return true;
}

// robotsText stays empty for a verdict that is neither Allowed nor Blocked. A redirect target is
// resolved against the page URL before it is stored.
void TCollector::StoreSignals(qint64 pageId, const QString &url, const LoadedPage &page,
                              RobotsVerdict robots)
{
    const FetchResult &fetch = page.fetch;
    const QString robotsText = robots == RobotsVerdict::Allowed   ? kRobotsAllowed
                               : robots == RobotsVerdict::Blocked ? kRobotsBlocked
                                                                  : QString();
    const QString target = fetch.redirectTarget.isEmpty()
                               ? QString()
                               : ResolveLink(fetch.redirectTarget, url, {}, m_options).url;
    m_writer.storeSignals(SignalsOfPage(pageId, url, page, robotsText, target));
    const std::vector<RedirectHop> &hops = fetch.details.hops;
    const bool endedOnRedirect = fetch.statusCode >= 300 && fetch.statusCode < 400;
    // With hops from the fetcher the whole chain is written now. A 3xx page without hops but with
    // a target is kept as one step in m_redirects, and FinishSignals joins those steps into
    // chains.
    if (!hops.empty())
        m_writer.storeRedirectChain(ChainOfFetch(pageId, url, hops, fetch.details.finalUrl,
                                                 fetch.statusCode, endedOnRedirect));
    else if (endedOnRedirect && !target.isEmpty())
        m_redirects.add(pageId, url, fetch.statusCode, target);
}

// Empty URLs are dropped. Notes are flushed once 20000 are pending, and again at the end of the
// crawl.
void TCollector::NoteSkipped(const QString &url, const SkipReason &reason, const QString &source)
{
    if (url.isEmpty())
        return;
    m_skips.note(url, reason, source);
    // Bounded memory on a site with millions of links out of reach.
    constexpr qsizetype kWrittenAt = 20000;
    if (m_skips.pending() >= kWrittenAt)
        WriteSkipped();
}

// The flush gets its own batch; a failure is reported unboxed and the crawl goes on.
void TCollector::WriteSkipped()
{
    if (m_skips.pending() == 0)
        return;
    PageBatch batch(*this);
    QString error;
    if (!m_skips.flush(m_store, &error))
        m_observer.StoreError(error, false);
}

// Zero inlinks are stored first, then the counts of each row that has any.
void TCollector::FinishSignals()
{
    PageBatch batch(*this);
    m_writer.storeZeroInlinks();
    for (size_t row = 0; row < m_inlinks.size(); ++row) {
        if (m_inlinks[row].count > 0)
            m_writer.storeInlinks(m_urls.at(qsizetype(row)).FPage, m_inlinks[row].count);
    }
    // A URL not in the list, or one whose response was never filled in (toInt of an empty string
    // is 0), gets status 0.
    const auto statusOf = [this](const QString &url) {
        const qsizetype row = m_urls.indexOf(url);
        return row < 0 ? 0 : m_urls.at(row).FResponse.toInt();
    };
    for (const RedirectChainRow &chain : m_redirects.chains(statusOf)) {
        m_writer.storeRedirectChain(chain);
        m_writer.storeRedirectEnd(chain.pageId, chain.finalUrl, chain.hops);
    }
}

QString TCollector::startPageError() const
{
    const std::lock_guard lock(m_startPageMutex);
    return m_startPageError;
}

// The loop ends at a negative row or one past the list's end, so rows admitted later are queued by
// a later call.
void TCollector::QueueAhead(PagePipeline &pipeline, qint64 index)
{
    for (qint64 row = pipeline.NextRow(index); row >= 0 && row < m_urls.size();
         row = pipeline.NextRow(index))
        pipeline.Request(row, m_urls.at(row).FPage);
}

// StopCounting resets m_countingLinks on every return. Anchors check the stop flag before each
// link, while area links are all processed once the anchors are done.
bool TCollector::ProcessPageLinks(const PageLinks &links, const QString &pageUrl, qint32 depth,
                                  QString *error)
{
    // The page's links count towards their targets' inlinks; a redirect is no link.
    m_countingLinks = true;
    struct StopCounting {
        bool &counting;
        ~StopCounting() { counting = false; }
    } stopCounting{m_countingLinks};
    // In the scanners' order: a elements (a stop ends these), then area elements.
    for (const FoundLink &link : links.anchors) {
        if (m_state.StopRequested.load())
            break;
        if (!Process(link.href, pageUrl, link.followType, link.anchorText, links.baseHref, depth,
                     error))
            return false;
    }
    for (const FoundLink &link : links.areas) {
        if (!Process(link.href, pageUrl, link.followType, link.anchorText, links.baseHref, depth,
                     error))
            return false;
    }
    return true;
}

// When the URL is unlisted and AdmittedCount has reached PageLimit (500 of 500, say), the URL is
// refused with -1. A new row bumps AdmittedCount, adds the URL's category, tells the observer and
// queues the page for writing.
qsizetype TCollector::InternalListeyeEkle(const QString &url, qint32 depth)
{
    if (url.isEmpty())
        return -1;
    // Most links found are listed already; this thread is the list's only writer.
    const qsizetype listed = m_urls.indexOf(url);
    if (listed >= 0)
        return listed;
    if (m_state.AdmittedCount.load() >= m_state.PageLimit.load())
        return -1;
    TInternalUrl entry;
    entry.FPage = url;
    entry.FLength = DecimalText(UrlLengthNoScheme(url));
    entry.FDeep = depth;
    const qsizetype row = m_urls.append(entry);
    if (row < 0)
        return m_urls.indexOf(url); // listed after all
    m_state.AdmittedCount.fetch_add(1);
    CategoryEkle(url);
    m_observer.PageCountChanged();
    m_writer.queuePage(url, depth);
    return row;
}

// The lastSource check works because one page's links are processed in a row under one
// m_linkingRow. Row 3 linking twice to row 7 counts once; row 5 linking there later makes 2.
void TCollector::CountInlink(qsizetype row)
{
    if (row == m_linkingRow)
        return; // a page linking to itself
    // The tally vector is grown lazily to cover the highest row counted so far.
    if (qsizetype(m_inlinks.size()) <= row)
        m_inlinks.resize(size_t(row) + 1);
    Inlinks &target = m_inlinks[size_t(row)];
    if (target.lastSource == m_linkingRow)
        return; // this page linked here already
    target.lastSource = m_linkingRow;
    ++target.count;
}

// URLs without a first-level folder add no category; the observer is told only when add returns
// true.
void TCollector::CategoryEkle(const QString &url)
{
    const QString folder = FirstFolder(url);
    if (!folder.isEmpty() && m_categories.add(folder))
        m_observer.CategoryCountChanged();
}

// Empty links write no row, and the anchor is stripped according to the live flag at write time.
void TCollector::AddLinkRow(const QString &link, const QString &pageUrl, const QString &followType,
                            const QString &anchorText, const QString &typeWord)
{
    if (link.isEmpty())
        return;
    const QString anchor =
        m_options.live->stripHtmlMarkup.load() ? StrippedAnchor(anchorText) : anchorText;
    m_writer.addLink({pageUrl, link, followType, typeWord, anchor});
}

} // namespace pw
