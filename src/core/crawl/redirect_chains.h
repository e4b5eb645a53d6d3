#pragma once

#include "fetch/fetch_result.h"
#include "model/page_signals.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace pw
{

// The chain of one fetch that followed redirects itself: its hops, then where it ended.
// tooLong when the client gave up following.
RedirectChainRow ChainOfFetch(qint64 pageId, const QString &startUrl,
                              const std::vector<RedirectHop> &hops, const QString &finalUrl,
                              qint32 finalStatus, bool tooLong);

// The redirects of a crawl whose fetches do not follow them: each redirecting page is a page of
// its own, so a chain is put together from the pages once the crawl has them all.
class RedirectLedger
{
  public:
    // A page that answered a redirect to target (absolute).
    void add(qint64 pageId, const QString &url, qint32 status, const QString &target);
    bool isEmpty() const { return m_starts.isEmpty(); }
    // The chain from each redirecting page, in the order they were added: followed through the
    // other redirecting pages until a URL that did not redirect (statusOf gives its status, 0
    // when it was not fetched) or one that came before (a loop).
    std::vector<RedirectChainRow>
    chains(const std::function<qint32(const QString &url)> &statusOf) const;

  private:
    struct Step {
        qint64 pageId = -1;
        qint32 status = 0;
        QString target;
    };
    QStringList m_starts;
    QHash<QString, Step> m_steps;
};

} // namespace pw
