/*
 * Builds redirect chain rows in two ways: from the hops a single fetch followed, or by walking the
 * ledger of redirecting pages from each start through its targets. Both write one "status url"
 * line per hop, joined by newlines, and flag a loop when a URL comes back.
 */
#include "crawl/redirect_chains.h"

#include <QSet>

namespace pw
{

namespace
{

QString ChainLine(qint32 status, const QString &url)
{
    return QString::number(status) + u' ' + url;
}

} // namespace

RedirectChainRow ChainOfFetch(qint64 pageId, const QString &startUrl,
                              const std::vector<RedirectHop> &hops, const QString &finalUrl,
                              qint32 finalStatus, bool tooLong)
{
    RedirectChainRow row;
    row.pageId = pageId;
    row.startUrl = startUrl;
    row.hops = qint32(hops.size());
    row.finalUrl = finalUrl;
    row.finalStatus = finalStatus;
    row.tooLong = tooLong;
    QStringList lines;
    QSet<QString> seen;
    for (const RedirectHop &hop : hops) {
        lines.append(ChainLine(hop.statusCode, hop.url));
        // A URL met twice among the hops marks a loop.
        if (seen.contains(hop.url))
            row.loop = true;
        seen.insert(hop.url);
    }
    // A chain that ends where it passed is a loop, whether or not the client gave up.
    if (!tooLong && seen.contains(finalUrl))
        row.loop = true;
    row.chain = lines.join(u'\n');
    return row;
}

void RedirectLedger::add(qint64 pageId, const QString &url, qint32 status, const QString &target)
{
    // Only the first record of a URL is kept, so each start appears once in m_starts.
    if (m_steps.contains(url))
        return;
    m_starts.append(url);
    m_steps.insert(url, {pageId, status, target});
}

std::vector<RedirectChainRow>
RedirectLedger::chains(const std::function<qint32(const QString &url)> &statusOf) const
{
    std::vector<RedirectChainRow> rows;
    rows.reserve(size_t(m_starts.size()));
    for (const QString &start : m_starts) {
        RedirectChainRow row;
        row.startUrl = start;
        row.pageId = m_steps.value(start).pageId;
        QStringList lines;
        QSet<QString> seen;
        QString at = start;
        // The walk goes on while the current URL is itself a redirecting page and stops at the
        // first URL that is not in the ledger.
        for (auto step = m_steps.constFind(at); step != m_steps.cend();
             step = m_steps.constFind(at)) {
            seen.insert(at);
            lines.append(ChainLine(step->status, at));
            at = step->target;
            // For A→B and B→A: lines for A and B, then target A is seen, so loop is set, hops is 2
            // and finalUrl is A.
            if (seen.contains(at)) {
                row.loop = true;
                break;
            }
        }
        row.hops = qint32(lines.size());
        row.chain = lines.join(u'\n');
        row.finalUrl = at;
        // In a loop the final URL is in the ledger, so its recorded redirect status is used
        // instead of asking statusOf.
        row.finalStatus = row.loop ? m_steps.value(at).status : statusOf(at);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace pw
