#pragma once

#include "model/records.h"

#include <memory>

namespace pw
{

// The record lists and run state one window owns for its whole life, shared with the crawler,
// the refresh and the status checker.
struct CrawlRecords {
    InternalUrlList internalUrls;
    FoundLinkList foundLinks;
    CategoryList categories;
    CrawlState state;
    // The options the menus change during a crawl; each crawl's options share them.
    std::shared_ptr<CrawlLiveFlags> live = std::make_shared<CrawlLiveFlags>();
};

} // namespace pw
