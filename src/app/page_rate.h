#pragma once

#include <QString>
#include <deque>
#include <optional>
#include <utility>

namespace pw
{

// Pages per second of a running crawl, over the last few seconds: what the crawl does now, not
// its average since the start (which a slow start or a slow stretch would hold down for long).
class PageRate
{
  public:
    // The crawl's position at that time of its run clock, in milliseconds.
    void add(qint64 milliseconds, qint64 position);
    void clear() { m_samples.clear(); }
    // None until the samples span half a second.
    std::optional<double> perSecond() const;

  private:
    std::deque<std::pair<qint64, qint64>> m_samples; // (milliseconds, position), oldest first
};

// "12.5/s" below ten pages a second, "340/s" above.
QString PageRateText(double perSecond);

} // namespace pw
