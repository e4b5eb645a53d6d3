/*
 * Turns a status checker's begin, finished rows, end and failure into Qt signals. Begin, end and
 * failure go through the hand-over's runWaiting. Finished rows merge into one first..last range,
 * which flush emits and then resets.
 */
#include "gui_status_check_observer.h"

#include <algorithm>

namespace pw
{

GuiStatusCheckObserver::GuiStatusCheckObserver(QObject *parent)
    : QObject(parent), m_handOver(new GuiHandOver([this] { flush(); }, this))
{
}

void GuiStatusCheckObserver::flush()
{
    m_handOver->disarm();
    const Rows rows = m_rows.take();
    if (rows.first >= 0)
        Q_EMIT rowsChecked(rows.first, rows.last);
}

void GuiStatusCheckObserver::CheckBegin()
{
    m_checked.store(0);
    m_handOver->runWaiting([this] { Q_EMIT checkBegun(); });
}

void GuiStatusCheckObserver::CheckRowDone(qsizetype row)
{
    m_checked.fetch_add(1);
    const bool first = m_rows.add([row](Rows &rows) {
        // While the range is empty, first is -1, so the first row sets first; each later row
        // widens the range in either direction.
        rows.first = rows.first < 0 ? row : std::min(rows.first, row);
        rows.last = std::max(rows.last, row);
    });
    if (first)
        m_handOver->armDelivery();
}

void GuiStatusCheckObserver::CheckEnd()
{
    m_handOver->runWaiting([this] {
        // The last gathered rows are emitted before checkEnded.
        flush();
        Q_EMIT checkEnded();
    });
}

void GuiStatusCheckObserver::CheckFailed(const QString &message)
{
    m_handOver->runWaiting([&] { Q_EMIT checkFailed(message); });
}

} // namespace pw
