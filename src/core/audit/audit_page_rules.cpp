// Duplicate content and the per-page rules, over the in-memory page list.
#include "audit/audit_line_builder.h"
#include "audit/audit_numbers.h"
#include "audit/audit_rules.h"

#include <QHash>

namespace pw
{

void AuditDuplicateContent(const std::vector<TInternalUrl> &pages, AuditLines &out)
{
    // One pass finds the repeated hashes; the rows of each hash are collected on the way, so a
    // repeated hash is reported without walking the page list again.
    QHash<ContentDigest, std::vector<size_t>> rowsOfHash;
    std::vector<ContentDigest> repeated;
    for (size_t i = 0; i < pages.size(); ++i) {
        const ContentDigest &hash = pages[i].FContentHash;
        auto it = rowsOfHash.find(hash);
        if (it == rowsOfHash.end()) {
            rowsOfHash.insert(hash, {i});
            continue;
        }
        it->push_back(i);
        if (!hash.isEmpty())
            repeated.push_back(hash);
    }
    for (const ContentDigest &hash : repeated) {
        AuditLineBuilder line(AuditKind::DuplicateContent);
        for (size_t row : rowsOfHash.value(hash))
            line.url(pages[row].FPage);
        line.endLine(out);
    }
}

void AuditPageRecord(const TInternalUrl &page, AuditLines &out)
{
    const auto fire = [&](AuditKind kind, const QString &value) {
        AuditLineBuilder(kind).red(value).url(page.FPage).endLine(out);
    };
    if (!page.FTime.isEmpty() && AuditDecimal(page.FTime) > 2.0)
        fire(AuditKind::LoadingTimeLong, u'(' + page.FTime + QLatin1String(" sec)"));
    if (AuditInteger(page.FLength) > 80)
        fire(AuditKind::UrlLong, u'(' + page.FLength + QLatin1String(" chars)"));
    const qint64 status = AuditInteger(page.FResponse);
    if (status == -1)
        fire(AuditKind::ConnectionError, {});
    if (status >= 400)
        fire(AuditKind::BadStatusCode, u'(' + page.FResponse + u')');
    if (status == 299)
        fire(AuditKind::ContentLarge, QStringLiteral("(>10 MB)"));
    if (page.FWords != -1 && page.FResponse == QLatin1String("200") && page.FWords < 300)
        fire(AuditKind::FewWords, u'(' + QString::number(page.FWords) + u')');
    if (page.FDeep > 2)
        fire(AuditKind::DepthHigh, u'(' + QString::number(page.FDeep) + u')');
}

} // namespace pw
