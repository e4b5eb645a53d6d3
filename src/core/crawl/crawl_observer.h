#pragma once

#include <QString>

namespace pw {

// How the crawler reports to its front end. The desktop window hands each call to the GUI
// thread; the CLI handles it in place. Calls marked "waits" must have taken effect when they
// return (the crawler blocks on them); the others only bring views up to date and may be
// coalesced, so the crawl never waits for a busy window.
class CrawlObserver
{
public:
    virtual ~CrawlObserver() = default;

    // waits: record the start tick, show the elapsed time, start the elapsed-time timer
    virtual void RunClockStart() = 0;
    // waits: stop the elapsed-time timer, show the elapsed time once more
    virtual void RunClockStop() = 0;
    // "Total URLs: %s"
    virtual void ProgressTotal(qint64 listLength) = 0;
    // position / total and "Loading: %s"
    virtual void ProgressPage(qint64 position, qint64 listLength, const QString &url) = 0;
    // the entry of that row has new field values
    virtual void PageRowChanged(qint64 row) = 0;
    // the page list grew
    virtual void PageCountChanged() = 0;
    // the category list grew
    virtual void CategoryCountChanged() = 0;
    // waits: "Exception raised with message: " + errorText, in a box (boxed) or plainly
    virtual void StoreError(const QString &errorText, bool boxed) = 0;
    // waits: the completion routine
    virtual void CrawlCompleted(bool beep) = 0;
    // waits: the crawl thread ended through an error (for example an invalid ignore mask)
    virtual void CrawlFailed(const QString &message) = 0;
};

} // namespace pw
