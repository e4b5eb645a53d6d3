#pragma once

#include "crawl/process_link.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace pw::test
{

// Runs ProcessLink and records what the crawler does with the outcome, one line per step: the
// admission of an internal URL, then its LINKS row.
class RecordingSink
{
  public:
    std::optional<InvalidMask> process(const LinkProcessor &processor, const QString &href,
                                       const QString &pageUrl, const QString &followType,
                                       const QString &anchorText, const QString &baseHref,
                                       qint32 depth)
    {
        const LinkOutcome outcome = processor.ProcessLink(href, pageUrl, anchorText, baseHref);
        if (outcome.admit)
            calls << QStringLiteral("admit %1 at %2").arg(outcome.url).arg(depth);
        if (outcome.recorded) {
            calls << QStringLiteral("%1 %2 [%3] \"%4\" on %5")
                         .arg(outcome.typeWord, outcome.url, followType, outcome.anchor, pageUrl);
            links << outcome.url;
        }
        return outcome.error;
    }

    QStringList calls;
    QStringList links;
};

} // namespace pw::test
