/*
 * Decides for each URL whether robots.txt lets the crawl fetch it. Each origin's robots.txt is
 * fetched at most once through the injected fetcher and cached by its robots URL. Every look-up
 * holds m_mutex through rulesFor, the fetch included, so callers wait for a fetch in progress. The
 * mode decides what counts: Ignore checks nothing, Report computes verdicts without holding back
 * any fetch, and Respect blocks URLs and applies crawl delays.
 */
#include "robots/robots_gate.h"

namespace pw
{

// Surrounding spaces and case are ignored, so " respect " gives Respect; anything unknown, the
// empty text included, gives Report.
RobotsMode RobotsModeFromText(const QString &text)
{
    const QString word = text.trimmed();
    if (word.compare(QLatin1String("Respect"), Qt::CaseInsensitive) == 0)
        return RobotsMode::Respect;
    if (word.compare(QLatin1String("Ignore"), Qt::CaseInsensitive) == 0)
        return RobotsMode::Ignore;
    return RobotsMode::Report;
}

QString RobotsModeText(RobotsMode mode)
{
    switch (mode) {
    case RobotsMode::Respect:
        return QStringLiteral("Respect");
    case RobotsMode::Ignore:
        return QStringLiteral("Ignore");
    case RobotsMode::Report:
        break;
    }
    return QStringLiteral("Report");
}

RobotsGate::RobotsGate(RobotsMode mode, Fetcher fetcher)
    : m_mode(mode), m_fetcher(std::move(fetcher))
{
}

const RobotsRules *RobotsGate::rulesFor(const QString &url, std::unique_lock<std::mutex> &lock)
{
    (void)lock; // held by the caller for the whole look-up, the fetch included
    if (m_mode == RobotsMode::Ignore)
        return nullptr;
    const QString robotsUrl = RobotsTxtUrl(url);
    // Only http and https URLs are checked; any other scheme has no rules.
    if (robotsUrl.isEmpty() || !(robotsUrl.startsWith(QLatin1String("http://")) ||
                                 robotsUrl.startsWith(QLatin1String("https://"))))
        return nullptr;
    auto found = m_hosts.find(robotsUrl);
    if (found == m_hosts.end())
        found = m_hosts.insert(robotsUrl, m_fetcher(robotsUrl));
    // The pointer is read only while the caller still holds the lock.
    return &found->rules;
}

RobotsVerdict RobotsGate::verdict(const QString &url)
{
    std::unique_lock lock(m_mutex);
    const RobotsRules *rules = rulesFor(url, lock);
    if (!rules)
        return RobotsVerdict::Unchecked;
    return rules->allowsUrl(url) ? RobotsVerdict::Allowed : RobotsVerdict::Blocked;
}

QString RobotsGate::blockingRule(const QString &url)
{
    std::unique_lock lock(m_mutex);
    const RobotsRules *rules = rulesFor(url, lock);
    return rules ? rules->decide(RobotsPathOf(url)).rule : QString();
}

bool RobotsGate::mayFetch(const QString &url)
{
    // Report and Ignore never block and, short-circuited here, fetch nothing; in Respect an
    // unchecked URL may be fetched.
    return m_mode != RobotsMode::Respect || verdict(url) != RobotsVerdict::Blocked;
}

double RobotsGate::crawlDelaySeconds(const QString &url)
{
    // Outside Respect no delay applies, so no lock is taken and nothing is fetched.
    if (m_mode != RobotsMode::Respect)
        return 0;
    std::unique_lock lock(m_mutex);
    const RobotsRules *rules = rulesFor(url, lock);
    return rules ? rules->crawlDelaySeconds() : 0;
}

QHash<QString, QString> RobotsGate::notes() const
{
    // The notes are keyed by robots URL, one for each origin looked up so far.
    std::lock_guard lock(m_mutex);
    QHash<QString, QString> notes;
    for (auto it = m_hosts.cbegin(); it != m_hosts.cend(); ++it)
        notes.insert(it.key(), it->note);
    return notes;
}

} // namespace pw
