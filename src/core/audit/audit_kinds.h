#pragma once

#include "audit/audit_message.h"

#include <QString>
#include <array>
#include <optional>

namespace pw
{

// How much a finding matters, most urgent first: an error keeps a page from being found or
// shown at all, a warning weakens how it is shown, a notice is worth a look.
enum class AuditSeverity { Error, Warning, Notice };

// Every kind of message the audit writes, in the order the audit first writes them.
enum class AuditKind {
    DuplicateContent,
    LoadingTimeLong,
    UrlLong,
    ConnectionError,
    BadStatusCode,
    ContentLarge,
    FewWords,
    DepthHigh,
    TitleNotUnique,
    DescriptionNotUnique,
    H1NotUnique,
    TitleLong,
    TitleEmpty,
    DescriptionLong,
    DescriptionEmpty,
    DescriptionShort,
    H1Long,
    MultipleH1,
    H1Empty,
    // From the page signals and redirect chains (projects saved before them have none).
    NonIndexableLinked,
    CanonicalNotOk,
    RedirectChainLong,
    RedirectLoop,
    ResponseSlow,
    ImageWithoutAlt,
    BlockedLinked, // keep last: the count below follows it
};
inline constexpr int kAuditKindCount = int(AuditKind::BlockedLinked) + 1;

struct AuditKindInfo {
    AuditKind kind;
    const char *head; // the black text a message of this kind starts with (ASCII)
    AuditSeverity severity;
};

// The one table of the message kinds, in the order of AuditKind.
const std::array<AuditKindInfo, kAuditKindCount> &AuditKinds();

AuditSeverity SeverityOf(AuditKind kind);
// The head the rules start a message of that kind with.
const QString &AuditHead(AuditKind kind);
// The head without its closing blank, as the issues overview names the kind (English, like
// the messages).
QString AuditIssueName(AuditKind kind);
// The kind of a message line, read from its head; none for a line the audit did not write.
std::optional<AuditKind> AuditKindOf(const AuditLine &line);

// "Error", "Warning", "Notice" (English; the window translates them).
QString SeverityName(AuditSeverity severity);

} // namespace pw
