#pragma once

#include "robots/robots_fetch.h"

#include <QHash>
#include <QString>
#include <functional>
#include <mutex>

namespace pw
{

// "Respect", "Report", "Ignore" (any case); anything else is the default, Report.
RobotsMode RobotsModeFromText(const QString &text);
QString RobotsModeText(RobotsMode mode);

// The verdict of robots.txt on one URL; Unchecked under Ignore and for a URL that is no http(s)
// address (a local file).
enum class RobotsVerdict { Unchecked, Allowed, Blocked };

// robots.txt for the hosts of one crawl: each host's file is fetched once, the first time a URL
// of that host is asked about, and kept for the crawl. Thread-safe: fetching threads and the
// crawl thread ask at once; a second caller for a host waits for the first one's fetch.
class RobotsGate
{
  public:
    using Fetcher = std::function<RobotsFetch(const QString &robotsUrl)>;

    RobotsGate(RobotsMode mode, Fetcher fetcher);

    RobotsMode mode() const { return m_mode; }
    RobotsVerdict verdict(const QString &url);
    // The rule that blocks a URL ("Disallow: /private/"), empty when none does.
    QString blockingRule(const QString &url);
    // Whether the crawl fetches the URL: anything but a blocked URL under Respect.
    bool mayFetch(const QString &url);
    // The Crawl-delay of the URL's host in seconds, 0 under Report and Ignore.
    double crawlDelaySeconds(const QString &url);
    // How each host's robots.txt was had, by robots.txt URL.
    QHash<QString, QString> notes() const;

  private:
    const RobotsRules *rulesFor(const QString &url, std::unique_lock<std::mutex> &lock);

    const RobotsMode m_mode;
    const Fetcher m_fetcher;
    mutable std::mutex m_mutex;
    QHash<QString, RobotsFetch> m_hosts; // by robots.txt URL
};

} // namespace pw
