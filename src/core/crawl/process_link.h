#pragma once

#include "crawl/skip_reason.h"
#include "model/records.h"
#include "urls/wildcard_mask.h"

#include <QString>
#include <optional>

namespace pw
{

// What ProcessLink decided for one found URL: nothing at all, a LINKS row, or for an internal URL
// an admission request and then its row.
struct LinkOutcome {
    std::optional<InvalidMask> error; // an invalid ignore mask: ends the crawl; nothing recorded
    bool recorded = false;            // write a LINKS row for url
    bool admit = false;               // ask for url to be admitted first (internal URLs)
    QString url;                      // the link as recorded
    QString anchor;                   // the anchor text, each CR LF made one space
    QString typeWord;                 // the internal or external word
    // Why the URL will not be crawled, for every link that is not admitted; skippedUrl is the
    // URL as resolved against its page (the recorded url where there is one).
    std::optional<SkipReason> skip;
    QString skippedUrl;
};

// ProcessLink with what it needs besides the link: the crawl's options (scope, ignore rules, link
// type words, live flags). The crawler makes one per crawl; its ignore masks are the crawler's
// IgnoreURLS.
class LinkProcessor
{
  public:
    explicit LinkProcessor(CrawlOptions options);

    // Normalises, filters and classifies one found URL.
    [[nodiscard]] LinkOutcome ProcessLink(const QString &href, const QString &pageUrl,
                                          const QString &anchorText, const QString &baseHref) const;

    const CrawlOptions &options() const { return m_options; }

  private:
    bool isInternal(const QString &url) const;
    // The reason an address outside the crawl is not crawled: another site, or another host of
    // the start's domain under the Subdomain scope.
    SkipReason outsideReason(const QString &url) const;
    // Why a link that resolution dropped is not crawled.
    SkipReason droppedReason(const QString &resolved) const;

    CrawlOptions m_options;
    UrlMaskList m_ignoreUrls;
    QStringList m_maskLines;
    QString m_startDomain;
    QString m_startHost;
};

// The working URL of ProcessLink after resolution, before dispatch; keep is false when a filter
// dropped it (then nothing is recorded).
struct ResolvedLink {
    QString url;
    bool keep = true;
};

// Steps of ProcessLink before the ignore masks: character references, base href, resolution
// against the page, fragment and query removal (live flags of options).
ResolvedLink ResolveLink(const QString &href, const QString &pageUrl, const QString &baseHref,
                         const CrawlOptions &options);

} // namespace pw
