// The rules over the page signals and redirect chains: indexability, canonicals, redirects,
// response times, images and robots.txt.
#include "audit/audit_line_builder.h"
#include "audit/audit_numbers.h"
#include "audit/audit_rules.h"

namespace pw
{

namespace
{

// Wraps text with no trailing space; callers that need a gap before the next run add it
// themselves, e.g. "(404) ".
QString inParentheses(const QString &text)
{
    return u'(' + text + u')';
}

// For 3 this gives "(3 inlinks) "; the trailing space separates the red value from the runs after
// it.
QString inlinksValue(qint64 inlinks)
{
    return inParentheses(QString::number(inlinks) + QLatin1String(" inlinks")) + u' ';
}

} // namespace

void AuditSignalRecord(const AuditSignalRow &row, int slowResponseMs, AuditLines &out)
{
    if (row.indexability.isEmpty())
        return; // no signals: an older project, or a page not fetched
    const bool blocked = row.robotsTxt == QLatin1String("blocked");
    // A page blocked by robots.txt gets only the blocked message, even when it is also
    // non-indexable; a page with no inlinks gets neither message.
    if (row.inlinks > 0 && blocked)
        AuditLineBuilder(AuditKind::BlockedLinked)
            .red(inlinksValue(row.inlinks))
            .url(row.url)
            .endLine(out);
    else if (row.inlinks > 0 && row.indexability != QLatin1String("Indexable"))
        AuditLineBuilder(AuditKind::NonIndexableLinked)
            .red(inlinksValue(row.inlinks))
            .navy(inParentheses(row.reason))
            .url(row.url)
            .endLine(out);
    // Both fields must be set: canonicalStatus is empty when the canonical's page was not crawled,
    // and such a canonical is not judged.
    if (!row.canonical.isEmpty() && !row.canonicalStatus.isEmpty()) {
        const qint64 status = AuditInteger(row.canonicalStatus);
        // Fires on any status but 200 or on any redirect, and a redirect is named in place of the
        // status: 200 with 2 hops shows "(redirects) ", while 404 with 0 hops shows "(404) ".
        if (status != 200 || row.canonicalHops > 0)
            AuditLineBuilder(AuditKind::CanonicalNotOk)
                .red(inParentheses(row.canonicalHops > 0 ? QStringLiteral("redirects")
                                                         : row.canonicalStatus) +
                     u' ')
                .navy(inParentheses(row.canonical))
                .url(row.url)
                .endLine(out);
    }
    // A zero or negative threshold turns the rule off. With 1000, a 1000 ms answer is silent and
    // 1001 ms fires; the -1 of an untimed page never fires.
    if (slowResponseMs > 0 && row.totalMs > slowResponseMs)
        AuditLineBuilder(AuditKind::ResponseSlow)
            .red(inParentheses(QString::number(row.totalMs) + QLatin1String(" ms")) + u' ')
            .url(row.url)
            .endLine(out);
    if (row.imagesWithoutAlt > 0)
        AuditLineBuilder(AuditKind::ImageWithoutAlt)
            .red(inParentheses(QString::number(row.imagesWithoutAlt)) + u' ')
            .url(row.url)
            .endLine(out);
}

// A loop takes precedence over length, so a looping chain gets only the loop message. Otherwise
// one hop passes, and two or more fire, e.g. "(2 hops) " followed by the final URL.
void AuditChainRecord(const AuditChainRow &row, AuditLines &out)
{
    const QString hops = inParentheses(QString::number(row.hops) + QLatin1String(" hops")) + u' ';
    if (row.loop)
        AuditLineBuilder(AuditKind::RedirectLoop).red(hops).url(row.startUrl).endLine(out);
    else if (row.hops > 1)
        AuditLineBuilder(AuditKind::RedirectChainLong)
            .red(hops)
            .navy(inParentheses(row.finalUrl))
            .url(row.startUrl)
            .endLine(out);
}

} // namespace pw
