#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace pw
{

// One PAGE_SIGNALS row: what a crawl learnt about a page beyond its PAGES row, keyed by that
// row's ID. Numbers of -1 and empty texts are unknown and stored as NULL.
struct PageSignalsRow {
    qint64 pageId = -1;
    qint64 firstByteMs = -1;
    qint64 totalMs = -1;
    qint64 bytesTransferred = -1;
    qint64 bytesDecoded = -1;
    QString contentType;
    QString finalUrl;
    qint32 redirectHops = 0;
    QString canonical;  // absolute
    QString metaRobots; // the meta robots contents, joined by ", "
    QString xRobotsTag; // the X-Robots-Tag values, joined by ", "
    QString robotsTxt;  // "allowed", "blocked", or empty when not checked
    qint32 hreflangCount = 0;
    qint32 imagesWithoutAlt = 0;
    QString imagesWithoutAltSrc; // their src values, one per line
    qint32 inlinks = -1;         // set when the crawl ends
    QString indexability;        // "Indexable" or "Non-indexable"
    QString indexabilityReason;  // empty when indexable
};

// One REDIRECT_CHAINS row: where a redirecting URL leads.
struct RedirectChainRow {
    qint64 pageId = -1; // the PAGES row of the start URL
    QString startUrl;
    qint32 hops = 0;        // redirecting answers on the way
    QString chain;          // one "STATUS URL" line per redirecting answer, in order
    QString finalUrl;       // where the last redirect points
    qint32 finalStatus = 0; // that URL's status when it was fetched, else 0
    bool loop = false;      // a URL came back
    bool tooLong = false;   // the client stopped following
};

// The Indexability column texts (SignalColumnValues) of the pages with signals, by URL.
using PageSignalColumns = QHash<QString, QStringList>;
// Where those columns start in the Internal URLs list, after its six own columns.
inline constexpr int kFirstPageSignalColumn = 6;

inline const QString kIndexable = QStringLiteral("Indexable");
inline const QString kNonIndexable = QStringLiteral("Non-indexable");
inline const QString kRobotsAllowed = QStringLiteral("allowed");
inline const QString kRobotsBlocked = QStringLiteral("blocked");

// What a page without signals (a project saved before them, a page not fetched) shows in their
// columns.
QString NoSignalText();

// The Indexability column set (indexability, reason, canonical, response ms, size in bytes,
// inlinks, redirect hops): the header names of the wide internal URL table, and one page's values
// (NoSignalText() each when row is null).
QStringList SignalColumnNames();
QStringList SignalColumnValues(const PageSignalsRow *row);

} // namespace pw
