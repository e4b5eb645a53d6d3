/*
 * Keeps the single table of audit message kinds, each with its head text and severity, indexed by
 * AuditKind. A compile-time check proves the table follows the enum's order. The heads are
 * converted to QString once and shared. AuditKindOf works the other way, mapping a message's first
 * run back to its kind through a hash built on first use.
 */
#include "audit/audit_kinds.h"

#include <QHash>

namespace pw
{

namespace
{

using enum AuditSeverity;

// Errors: the page is not there for a visitor or a search engine, or has no title to be listed
// under. Warnings: duplicates, lengths, missing headings and descriptions, slow or oversized
// pages, signals a search engine reads against the page. Notices: deep or thin pages.
constexpr std::array<AuditKindInfo, kAuditKindCount> kKinds = {{
    {AuditKind::DuplicateContent, "Duplicate content", Warning},
    {AuditKind::LoadingTimeLong, "Loading time is very long ", Warning},
    {AuditKind::UrlLong, "URL is very long ", Warning},
    {AuditKind::ConnectionError, "Connection error", Error},
    {AuditKind::BadStatusCode, "Bad status code ", Error},
    {AuditKind::ContentLarge, "Content is very large ", Warning},
    {AuditKind::FewWords, "Very few words ", Notice},
    {AuditKind::DepthHigh, "Crawl depth is very high ", Notice},
    {AuditKind::TitleNotUnique, "Title is not unique ", Warning},
    {AuditKind::DescriptionNotUnique, "Description is not unique ", Warning},
    {AuditKind::H1NotUnique, "H1 tag is not unique ", Warning},
    {AuditKind::TitleLong, "Title is very long ", Warning},
    {AuditKind::TitleEmpty, "Title is empty ", Error},
    {AuditKind::DescriptionLong, "Description is very long ", Warning},
    {AuditKind::DescriptionEmpty, "Description is empty ", Warning},
    {AuditKind::DescriptionShort, "Description is very short ", Warning},
    {AuditKind::H1Long, "H1 tag is very long ", Warning},
    {AuditKind::MultipleH1, "Multiple H1 tags exist ", Warning},
    {AuditKind::H1Empty, "H1 tag is empty ", Warning},
    {AuditKind::NonIndexableLinked, "Non-indexable page is linked internally ", Warning},
    {AuditKind::CanonicalNotOk, "Canonical points to a non-200 or redirected URL ", Error},
    {AuditKind::RedirectChainLong, "Redirect chain is longer than 1 hop ", Warning},
    {AuditKind::RedirectLoop, "Redirect loop ", Error},
    {AuditKind::ResponseSlow, "Response is slower than the limit ", Warning},
    {AuditKind::ImageWithoutAlt, "Image without alt text ", Warning},
    {AuditKind::BlockedLinked, "Page blocked by robots.txt is linked internally ", Warning},
}};

// Compilation fails if an entry is moved or left out, because SeverityOf and AuditHead index the
// table by the enum's value. A left-out entry leaves a default element whose kind is 0, which
// fails the check.
constexpr bool inKindOrder()
{
    for (size_t i = 0; i < kKinds.size(); ++i) {
        if (size_t(kKinds[i].kind) != i)
            return false;
    }
    return true;
}
static_assert(inKindOrder(), "kKinds is indexed by AuditKind");

// The heads as strings, made once: every message shares them instead of copying a literal.
const std::array<QString, kAuditKindCount> &heads()
{
    // A function-local static is initialised once, even with concurrent first calls. The
    // references AuditHead returns stay valid for the rest of the run.
    static const auto made = [] {
        std::array<QString, kAuditKindCount> out;
        for (size_t i = 0; i < kKinds.size(); ++i)
            out[i] = QString::fromLatin1(kKinds[i].head);
        return out;
    }();
    return made;
}

} // namespace

const std::array<AuditKindInfo, kAuditKindCount> &AuditKinds()
{
    return kKinds;
}

AuditSeverity SeverityOf(AuditKind kind)
{
    return kKinds[size_t(kind)].severity;
}

const QString &AuditHead(AuditKind kind)
{
    return heads()[size_t(kind)];
}

// Heads have no leading blank, so only the trailing one goes: "Title is empty " gives "Title is
// empty".
QString AuditIssueName(AuditKind kind)
{
    return AuditHead(kind).trimmed();
}

std::optional<AuditKind> AuditKindOf(const AuditLine &line)
{
    // The hash is keyed by the full head, trailing blank included, so the first run must match
    // exactly. AuditLineBuilder writes the head as the first run of every line it builds.
    static const auto byHead = [] {
        QHash<QString, AuditKind> out;
        for (const AuditKindInfo &info : kKinds)
            out.insert(AuditHead(info.kind), info.kind);
        return out;
    }();
    // A line with no runs has no head to read.
    if (line.runs.empty())
        return std::nullopt;
    const auto found = byHead.constFind(line.runs.front().text);
    if (found == byHead.cend())
        return std::nullopt;
    return *found;
}

QString SeverityName(AuditSeverity severity)
{
    switch (severity) {
    case Error:
        return QStringLiteral("Error");
    case Warning:
        return QStringLiteral("Warning");
    case Notice:
        return QStringLiteral("Notice");
    }
    // This is reached only for a value outside the three named severities, and it gives an empty
    // string.
    return {};
}

} // namespace pw
