#pragma once

#include "audit/audit_kinds.h"
#include "audit/audit_message.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace pw
{

// A page behind an issue, with what its message says about it: the red and navy parts, such
// as "(404)" or "(72 chars) (the title)"; empty when the message says nothing more.
struct IssuePage {
    QString url;
    QString detail;

    friend bool operator==(const IssuePage &, const IssuePage &) = default;
};

// One kind of message of an audit: how many lines it has and what they point at.
struct IssueRow {
    AuditKind kind = AuditKind::DuplicateContent;
    AuditSeverity severity = AuditSeverity::Notice;
    qsizetype count = 0; // message lines of this kind
    // The pages the lines name, each page and detail once, in line order.
    std::vector<IssuePage> pages;
    // The uniqueness messages name a text several pages carry, not a page: those texts, in line
    // order. Their pages are in the store (LookUpIssuePages).
    QStringList sharedTexts;
};

using IssueRows = std::vector<IssueRow>;

// One row per message kind present in the lines, errors first, then warnings, then notices;
// within a severity the most frequent first, ties in the order of AuditKind. Lines the audit
// did not write (no known head) are left out.
IssueRows IssueOverview(const AuditLines &lines);

} // namespace pw
