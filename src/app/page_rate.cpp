/*
 * Keeps a sliding window of (time, position) samples of a running crawl and turns the change
 * between its oldest and newest samples into pages per second, plus the short text shown for that
 * rate.
 */
#include "page_rate.h"

#include <QString>

namespace pw
{

namespace
{
constexpr qint64 kWindowMs = 5000;
constexpr qint64 kMinimumSpanMs = 500;
} // namespace

void PageRate::add(qint64 milliseconds, qint64 position)
{
    m_samples.emplace_back(milliseconds, position);
    // Keep one sample at or before the window's start, so the window is always covered.
    while (m_samples.size() > 2 && m_samples[1].first <= milliseconds - kWindowMs)
        m_samples.pop_front();
}

std::optional<double> PageRate::perSecond() const
{
    if (m_samples.size() < 2)
        return std::nullopt;
    const auto &[firstMs, firstPosition] = m_samples.front();
    const auto &[lastMs, lastPosition] = m_samples.back();
    const qint64 span = lastMs - firstMs;
    if (span < kMinimumSpanMs)
        return std::nullopt;
    // Example: positions 100 and 160 at 2000 ms and 6000 ms give 60 × 1000 / 4000 = 15 pages a
    // second.
    return double(lastPosition - firstPosition) * 1000.0 / double(span);
}

QString PageRateText(double perSecond)
{
    const int decimals = perSecond < 10.0 ? 1 : 0;
    return QString::number(perSecond, 'f', decimals) + QStringLiteral("/s");
}

} // namespace pw
