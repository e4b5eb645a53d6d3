#pragma once

#include "audit/audit_message.h"
#include "model/records.h"
#include "model/result_snapshot.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace pw
{

// One row of "SELECT * FROM PAGES order by URL;". A column the file lacks reads as empty.
struct AuditStoreRow {
    QString url;
    QString title;
    QString description;
    QString h1Tag;
    QString wordCount; // empty while the page has not been fetched
    QString statusCode;
};

using AuditRowVisitor = std::function<void(const AuditStoreRow &)>;
// Streams the rows in URL order to the visitor; returns false with the error text when the query
// fails.
using AuditRowSource = std::function<bool(const AuditRowVisitor &, QString *error)>;

// One page's signals with what its canonical target answered, for the signal rules.
struct AuditSignalRow {
    QString url;
    QString indexability; // empty for a page without signals
    QString reason;
    qint64 inlinks = 0;
    qint64 totalMs = -1;
    qint64 imagesWithoutAlt = 0;
    QString robotsTxt;
    QString canonical;
    QString canonicalStatus;  // STATUSCODE of the canonical URL's page; empty when not crawled
    qint64 canonicalHops = 0; // redirects that page made
};

// One redirect chain, for the chain rules.
struct AuditChainRow {
    QString startUrl;
    qint64 hops = 0;
    QString finalUrl;
    bool loop = false;
};

using AuditSignalVisitor = std::function<void(const AuditSignalRow &)>;
using AuditSignalSource = std::function<bool(const AuditSignalVisitor &, QString *error)>;
using AuditChainVisitor = std::function<void(const AuditChainRow &)>;
using AuditChainSource = std::function<bool(const AuditChainVisitor &, QString *error)>;

inline constexpr int kDefaultSlowResponseMs = 1000;

// What the audit reads; a null list counts as empty. The lists are those of one refresh, so the
// uniqueness rules see fresh counts.
struct AuditInputs {
    const std::vector<TInternalUrl> *pages = nullptr; // the page list in admission order
    const GroupedList *titles = nullptr;
    const GroupedList *descriptions = nullptr;
    const GroupedList *h1Tags = nullptr;
    AuditRowSource storeRows;     // may be empty: no store rows
    AuditSignalSource signalRows; // may be empty, like the two below
    AuditChainSource chainRows;
    int slowResponseMs = kDefaultSlowResponseMs; // a page answering slower gets a message
};

struct AuditResult {
    AuditLines lines;
    // "Exception raised with message: " + error text, for the caller to show
    QStringList errors;
};

// The audit: rebuilds every message from scratch, in the order duplicate content, per-page
// rules, uniqueness rules, per-row store rules, page signal rules, redirect chain rules.
AuditResult ProblemleriGoster(const AuditInputs &inputs);

// The text completion puts into an empty audit pane (before translation).
QString NoIssuesText();

// The steps of the audit, each appending its lines.
void AuditDuplicateContent(const std::vector<TInternalUrl> &pages, AuditLines &out);
void AuditPageRecord(const TInternalUrl &page, AuditLines &out);
void AuditUniqueness(const GroupedList &titles, const GroupedList &descriptions,
                     const GroupedList &h1Tags, AuditLines &out);
void AuditStoreRecord(const AuditStoreRow &row, AuditLines &out);
void AuditSignalRecord(const AuditSignalRow &row, int slowResponseMs, AuditLines &out);
void AuditChainRecord(const AuditChainRow &row, AuditLines &out);

} // namespace pw
