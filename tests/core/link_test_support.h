#pragma once

#include "crawl/link_sink.h"

#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace pw::test
{

// Records what ProcessLink hands to its sink, one line per call.
class RecordingSink : public LinkSink
{
  public:
    void AddLinkRow(const QString &link, const QString &pageUrl, const QString &followType,
                    const QString &anchorText, const QString &typeWord) override
    {
        calls << QStringLiteral("%1 %2 [%3] \"%4\" on %5")
                     .arg(typeWord, link, followType, anchorText, pageUrl);
        links << link;
    }

    void InternalListeyeEkle(const QString &url, qint32 depth) override
    {
        calls << QStringLiteral("admit %1 at %2").arg(url).arg(depth);
    }

    QStringList calls;
    QStringList links;
};

} // namespace pw::test
