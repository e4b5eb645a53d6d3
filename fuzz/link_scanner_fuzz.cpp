// Runs the link scanners on arbitrary pages and compares the anchor scanner, which lower-cases
// the page once and keeps running offsets, with a direct transcription of the search rules that
// lower-cases the remainder again after every tag. Odd first bytes read the rest as raw UTF-16.
// Run with the dictionary beside it: link_scanner_fuzz -dict=fuzz/link_scanner.dict CORPUS_DIR
#include "crawl/anchor_scanner.h"
#include "crawl/area_scanner.h"
#include "crawl/base_href.h"
#include "text/text_search.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace pw;

namespace
{

QString FollowOf(const QString &lowerTag, const QString &q)
{
    const QString needle = " rel=" + q;
    const qsizetype at = lowerTag.indexOf(needle);
    if (q.isEmpty() || at < 0)
        return "dofollow";
    const QString after = lowerTag.mid(at + needle.size());
    const qsizetype end = after.indexOf(q);
    if (end < 0)
        return "dofollow";
    const QString rel = after.left(end);
    if (rel.contains("nofollow"))
        return "NOFOLLOW";
    if (rel.contains("sponsored"))
        return "SPONSORED";
    if (rel.contains("ugc"))
        return "UGC";
    return "dofollow";
}

std::vector<FoundLink> Reference(const QString &html)
{
    std::vector<FoundLink> links;
    for (const QString &opener : {QString("<a "), QString("<a\r")}) {
        qsizetype budget = html.size();
        QString s = html;
        while (SimpleLower(s).contains(opener)) {
            const qsizetype from = SimpleLower(s).indexOf(opener);
            const QString rest = s.mid(from);
            const QString lowerRest = SimpleLower(rest);
            if (!rest.contains('>')) {
                s = s.mid(from + 1);
                continue;
            }
            const qsizetype e = rest.indexOf('>');
            const QString tag = rest.left(e + 1);
            const QString lowerTag = SimpleLower(tag);
            for (const QString &q : {QString("\""), QString("'"), QString(), QString("\\\"")}) {
                const QString follow = FollowOf(lowerTag, q);
                for (const QString &a : {QString(" href="), QString("\thref=")}) {
                    const qsizetype at = lowerTag.indexOf(a + q);
                    if (at < 0)
                        continue;
                    const QString text = TrimLow(tag.mid(at + a.size() + q.size())).toString();
                    QString href;
                    if (q.isEmpty()) {
                        if (text.startsWith('"') || text.startsWith('\'') ||
                            text.startsWith("\\\""))
                            continue;
                        qsizetype end = text.indexOf(' ');
                        if (end < 0)
                            end = text.indexOf('>');
                        href = end < 0 ? text : text.left(end);
                    } else {
                        if (!text.contains(q))
                            continue;
                        href = text.left(text.indexOf(q));
                    }
                    href = TrimLow(href).toString();
                    if (!lowerRest.contains("</a>"))
                        continue;
                    const qsizetype close = lowerRest.indexOf("</a>");
                    QString anchor;
                    if (close > e + 1)
                        anchor = TrimLow(rest.mid(e + 1, close - e - 1)).toString();
                    anchor = anchor.left(budget);
                    budget -= anchor.size();
                    links.push_back({href, anchor, follow});
                }
            }
            s = s.mid(from + e + 1);
        }
    }
    return links;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QString html =
        (data[0] & 1)
            ? QString(reinterpret_cast<const QChar *>(data + 1), qsizetype((size - 1) / 2))
            : QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const PageHtml page(html);
    if (page.lower.size() != html.size())
        std::abort();
    BaseHref(page);
    std::vector<FoundLink> anchors;
    ScanAnchorLinks(page, nullptr, [&anchors](const FoundLink &link) {
        anchors.push_back(link);
        return true;
    });
    if (anchors != Reference(html))
        std::abort();
    ScanAreaLinks(page, [&html](const FoundLink &link) {
        if (link.href.isEmpty() || link.href.size() > html.size())
            std::abort();
        return true;
    });
    return 0;
}
