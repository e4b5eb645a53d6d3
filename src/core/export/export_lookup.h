#pragma once

#include "model/page_signals.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace pw
{

// TITLE, DESCRIPTION and H1TAG of one PAGES row; a NULL column reads as empty.
struct PageTextFields {
    QString title;
    QString description;
    QString h1Tag;
};

// One row of the source list of a link: a LINKS row whose URL is not blank.
struct LinkSource {
    QString sourceUrl;
    QString anchorText;
    QString follow;
};

// The store look-ups behind the exports that need the pages behind an entry. An implementation
// over the project store prepares each statement once and reuses it for every row. Each call
// reports a failure by returning an empty result and setting *error to the store's error text.
class ExportLookup
{
  public:
    virtual ~ExportLookup() = default;

    // The first PAGES row of that URL. Returns false when there is none or the query failed.
    virtual bool pageTextFields(const QString &url, PageTextFields *fields, QString *error) = 0;
    // URL of every PAGES row with exactly that TITLE, in store order.
    virtual QStringList pagesWithTitle(const QString &title, QString *error) = 0;
    // URL of every PAGES row with exactly that DESCRIPTION, in store order.
    virtual QStringList pagesWithDescription(const QString &description, QString *error) = 0;
    // Every LINKS row with exactly that LINK whose URL is not blank, in store order.
    virtual std::vector<LinkSource> linkSources(const QString &link, QString *error) = 0;

    // The page signals of the URL's first PAGES row; false when it has none (an older project,
    // a page not fetched) or the query failed. By default nothing has signals.
    virtual bool pageSignals(const QString &url, PageSignalsRow *row, QString *error)
    {
        (void)url, (void)row, (void)error;
        return false;
    }
    // The URLs whose signals say they are not indexable.
    virtual QSet<QString> nonIndexableUrls(QString *error)
    {
        (void)error;
        return {};
    }
    // Every redirect chain, in the order the crawl recorded them.
    virtual std::vector<RedirectChainRow> redirectChains(QString *error)
    {
        (void)error;
        return {};
    }
};

} // namespace pw
