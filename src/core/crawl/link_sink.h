#pragma once

#include <QString>

namespace pw
{

// Where ProcessLink records its outcome. During a crawl the crawler is the sink.
class LinkSink
{
  public:
    virtual ~LinkSink() = default;

    // Records one occurrence of a link (one LINKS row).
    virtual void AddLinkRow(const QString &link, const QString &pageUrl, const QString &followType,
                            const QString &anchorText, const QString &typeWord) = 0;

    // Asks for an internal URL to be admitted to the page list with that depth.
    virtual void InternalListeyeEkle(const QString &url, qint32 depth) = 0;
};

} // namespace pw
