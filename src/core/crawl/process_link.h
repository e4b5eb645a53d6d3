#pragma once

#include "crawl/link_sink.h"
#include "crawl/records.h"
#include "crawl/wildcard_mask.h"

#include <QString>
#include <optional>

namespace pw
{

// ProcessLink with what it needs besides the link: the crawl's options (scope, ignore rules, link
// type words, live flags) and the sink. The crawler makes one per crawl; its ignore masks are the
// crawler's IgnoreURLS.
class LinkProcessor
{
  public:
    LinkProcessor(CrawlOptions options, LinkSink &sink);

    // Normalises, filters and classifies one found URL and hands the outcome to the sink.
    // Returns the error of an invalid ignore mask, which ends the crawl.
    [[nodiscard]] std::optional<InvalidMask>
    ProcessLink(const QString &href, const QString &pageUrl, const QString &followType,
                const QString &anchorText, const QString &baseHref, qint32 depth) const;

    const CrawlOptions &options() const { return m_options; }

  private:
    bool isInternal(const QString &url) const;

    CrawlOptions m_options;
    LinkSink &m_sink;
    UrlMaskList m_ignoreUrls;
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
