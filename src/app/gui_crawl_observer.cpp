#include "gui_crawl_observer.h"

#include <QThread>

namespace pw
{

GuiCrawlObserver::GuiCrawlObserver(QObject *parent) : QObject(parent)
{
    m_handOver.setSingleShot(true);
    m_handOver.setInterval(kHandOverMs);
    connect(&m_handOver, &QTimer::timeout, this, &GuiCrawlObserver::flush);
}

void GuiCrawlObserver::runWaiting(const std::function<void()> &fn)
{
    if (QThread::currentThread() == thread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(this, fn, Qt::BlockingQueuedConnection);
}

void GuiCrawlObserver::gather(const std::function<void(CrawlProgress &)> &change)
{
    bool post = false;
    {
        std::lock_guard lock(m_mutex);
        change(m_pending);
        post = !m_handOverPosted;
        m_handOverPosted = true;
    }
    if (!post)
        return;
    // Arm the hand-over timer on the GUI thread; what arrives meanwhile joins this hand-over.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_handOver.isActive())
                m_handOver.start();
        },
        Qt::QueuedConnection);
}

void GuiCrawlObserver::flush()
{
    m_handOver.stop();
    CrawlProgress progress;
    {
        std::lock_guard lock(m_mutex);
        progress = std::exchange(m_pending, CrawlProgress());
        m_handOverPosted = false;
    }
    if (progress.total >= 0 || progress.position >= 0 || progress.firstChangedRow >= 0 ||
        progress.pagesGrew || progress.categoriesGrew)
        Q_EMIT this->progress(progress);
}

void GuiCrawlObserver::RunClockStart()
{
    runWaiting([this] { Q_EMIT runClockStarted(); });
}

void GuiCrawlObserver::RunClockStop()
{
    runWaiting([this] {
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
    gather([&](CrawlProgress &p) {
        p.position = position;
        p.listLength = listLength;
        p.url = url;
    });
}

void GuiCrawlObserver::PageRowChanged(qint64 row)
{
    gather([=](CrawlProgress &p) {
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
    runWaiting([&] {
        flush();
        Q_EMIT storeErrorRaised(errorText, boxed);
    });
}

void GuiCrawlObserver::CrawlCompleted(bool beep)
{
    runWaiting([&] {
        flush();
        Q_EMIT crawlCompleted(beep);
    });
}

void GuiCrawlObserver::CrawlFailed(const QString &message)
{
    runWaiting([&] {
        flush();
        Q_EMIT crawlFailed(message);
    });
}

} // namespace pw
