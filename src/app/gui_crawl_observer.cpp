/*
 * Turns crawler callbacks into GUI-thread signals. Calls the crawler must see take effect go
 * through runWaiting and flush pending progress first. Progress calls only merge into a shared
 * CrawlProgress and arm one delayed flush.
 */
#include "gui_crawl_observer.h"

#include <algorithm>

namespace pw
{

GuiCrawlObserver::GuiCrawlObserver(QObject *parent)
    : QObject(parent), m_handOver(new GuiHandOver([this] { flush(); }, this))
{
}

void GuiCrawlObserver::flush()
{
    m_handOver->disarm();
    // take() also clears the armed flag, so the next gathered change arms a new delivery.
    const CrawlProgress progress = m_pending.take();
    // A take with every field at its default emits nothing.
    if (progress.total >= 0 || progress.position >= 0 || progress.firstChangedRow >= 0 ||
        progress.pagesGrew || progress.categoriesGrew)
        Q_EMIT this->progress(progress);
}

void GuiCrawlObserver::RunClockStart()
{
    m_handOver->runWaiting([this] { Q_EMIT runClockStarted(); });
}

void GuiCrawlObserver::RunClockStop()
{
    m_handOver->runWaiting([this] {
        // Flushes first so the views show the last progress before the stop signal.
        flush();
        Q_EMIT runClockStopped();
    });
}

void GuiCrawlObserver::ProgressTotal(qint64 listLength)
{
    gather([=](CrawlProgress &p) { p.total = listLength; });
}

void GuiCrawlObserver::ProgressPage(qint64 position, qint64 listLength, const QString &url)
{
    // Capturing by reference is enough: add() runs the change at once, under its lock, before
    // returning.
    gather([&](CrawlProgress &p) {
        p.position = position;
        p.listLength = listLength;
        p.url = url;
    });
}

void GuiCrawlObserver::PageRowChanged(qint64 row)
{
    gather([=](CrawlProgress &p) {
        // Widens the range: rows 7 then 3 give 3 to 7.
        p.firstChangedRow = p.firstChangedRow < 0 ? row : std::min(p.firstChangedRow, row);
        p.lastChangedRow = std::max(p.lastChangedRow, row);
    });
}

void GuiCrawlObserver::PageCountChanged()
{
    gather([](CrawlProgress &p) { p.pagesGrew = true; });
}

void GuiCrawlObserver::CategoryCountChanged()
{
    gather([](CrawlProgress &p) { p.categoriesGrew = true; });
}

void GuiCrawlObserver::StoreError(const QString &errorText, bool boxed)
{
    m_handOver->runWaiting([&] {
        flush();
        Q_EMIT storeErrorRaised(errorText, boxed);
    });
}

void GuiCrawlObserver::CrawlCompleted(bool beep)
{
    m_handOver->runWaiting([&] {
        flush();
        Q_EMIT crawlCompleted(beep);
    });
}

void GuiCrawlObserver::CrawlFailed(const QString &message)
{
    m_handOver->runWaiting([&] {
        flush();
        Q_EMIT crawlFailed(message);
    });
}

} // namespace pw
