/*
 * Shared helpers for the export tests. Page fills a page record with the six fields the exports
 * read. FakeExportLookup answers the four look-ups from hashes keyed by exact strings, counts
 * every call, and makes any key in its failing set fail with a fixed message.
 */
#pragma once

#include "export/export_lookup.h"
#include "model/records.h"
#include "qstring_printer.h"

#include <QHash>
#include <QMultiHash>
#include <QSet>

// A page-list record with the fields the exports read.
inline pw::TInternalUrl Page(const QString &url, const QString &length = {}, qint32 depth = 0,
                             const QString &response = {}, const QString &time = {},
                             qint32 words = -1)
{
    pw::TInternalUrl page;
    page.FPage = url;
    page.FLength = length;
    page.FDeep = depth;
    page.FResponse = response;
    page.FTime = time;
    // Defaults to -1, which the per-page table writes as an empty Word_Count cell.
    page.FWords = words;
    return page;
}

// An in-memory stand-in for the store look-ups: rows keyed like the store's WHERE clauses, and a
// set of keys whose look-up fails as a broken statement would.
class FakeExportLookup : public pw::ExportLookup
{
  public:
    // Keyed by page URL. A missing key makes pageTextFields return false without setting an error.
    QHash<QString, pw::PageTextFields> pages;
    QHash<QString, QStringList> byTitle;
    QHash<QString, QStringList> byDescription;
    QHash<QString, std::vector<pw::LinkSource>> sources;
    // Keys whose look-up fails. The key is checked before any table is read, and the error pointer
    // is then written, so it must not be null.
    QSet<QString> failing;
    // Counts calls to all four look-ups, so a test can prove an export made none.
    int calls = 0;

    bool pageTextFields(const QString &url, pw::PageTextFields *fields, QString *error) override
    {
        ++calls;
        if (fail(url, error))
            return false;
        // A missing URL models a page with no store row: the result is false with the error left
        // unset, which the exports treat as empty cells and not as an error.
        if (!pages.contains(url))
            return false;
        *fields = pages.value(url);
        return true;
    }
    QStringList pagesWithTitle(const QString &title, QString *error) override
    {
        ++calls;
        // An unknown caption gives an empty list, so it adds no lines.
        return fail(title, error) ? QStringList() : byTitle.value(title);
    }
    QStringList pagesWithDescription(const QString &description, QString *error) override
    {
        ++calls;
        return fail(description, error) ? QStringList() : byDescription.value(description);
    }
    std::vector<pw::LinkSource> linkSources(const QString &link, QString *error) override
    {
        ++calls;
        return fail(link, error) ? std::vector<pw::LinkSource>() : sources.value(link);
    }

  private:
    bool fail(const QString &key, QString *error)
    {
        if (!failing.contains(key))
            return false;
        *error = QStringLiteral("database disk image is malformed");
        return true;
    }
};
