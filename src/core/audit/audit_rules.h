#pragma once

#include "audit/audit_message.h"
#include "crawl/records.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace pw
{

// One row of a grouped list (Titles, Descriptions, H1 Tags): the caption and its occurrence.
struct AuditCountedRow {
    QString caption;
    QString count;
};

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

struct AuditInputs {
    std::vector<TInternalUrl> pages; // the page list in admission order
    std::vector<AuditCountedRow> titles;
    std::vector<AuditCountedRow> descriptions;
    std::vector<AuditCountedRow> h1Tags;
    AuditRowSource storeRows;      // may be empty: no store rows
    QChar decimalSeparator = u'.'; // the one the crawler wrote load times with
};

struct AuditResult {
    AuditLines lines;
    // "Exception raised with message: " + error text, for the caller to show
    QStringList errors;
};

// The audit: rebuilds every message from scratch, in the order duplicate content, per-page
// rules, uniqueness rules, per-row store rules.
AuditResult ProblemleriGoster(const AuditInputs &inputs);

// The text completion puts into an empty audit pane (before translation).
QString NoIssuesText();

// The steps of the audit, each appending its lines.
void AuditDuplicateContent(const std::vector<TInternalUrl> &pages, AuditLines &out);
void AuditPageRecord(const TInternalUrl &page, QChar decimalSeparator, AuditLines &out);
void AuditUniqueness(const std::vector<AuditCountedRow> &titles,
                     const std::vector<AuditCountedRow> &descriptions,
                     const std::vector<AuditCountedRow> &h1Tags, AuditLines &out);
void AuditStoreRecord(const AuditStoreRow &row, AuditLines &out);

} // namespace pw
