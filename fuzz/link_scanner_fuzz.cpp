// Runs the link scanners on arbitrary pages and compares the anchor scanner, which lower-cases
// the page once and keeps running offsets, with a direct transcription of the search rules that
// lower-cases the remainder again after every tag, and marks the script, style and comment
// stretches with its own slow loop. Odd first bytes read the rest as raw UTF-16.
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

// Tag names are matched in ASCII only, as a browser's tokenizer does.
QString AsciiLower(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return out;
}

// A tag name ends at white space, '/', '>' or the end of the page.
bool NameEndsAt(const QString &text, qsizetype pos)
{
    return pos >= text.size() || QStringView(u" \t\n\r\f/>").contains(text[pos]);
}

// True at every unit of a script or style element (from its "<script" to the end of its
// "</script") or a comment (from "<!--" to the end of "-->"); a stretch left open runs to the end.
// A '<' inside one stretch never opens another.
std::vector<char> HiddenUnits(const QString &html)
{
    const QString low = AsciiLower(html);
    const qsizetype n = low.size();
    // One flag more, so that an empty page still has flags to point at.
    std::vector<char> hidden(size_t(n) + 1, 0);
    qsizetype i = 0;
    while (i < n) {
        qsizetype end = i;
        if (QStringView(low).sliced(i).startsWith(u"<!--")) {
            // "<!-->" and "<!--->" are closed by their own dashes.
            const qsizetype close = low.indexOf("-->", i + 2);
            end = close < 0 ? n : close + 3;
        }
        for (const QString &name : {QString("script"), QString("style")}) {
            if (!QStringView(low).sliced(i).startsWith(QString("<" + name)) ||
                !NameEndsAt(low, i + 1 + name.size()))
                continue;
            end = n;
            const QString closer = "</" + name;
            for (qsizetype j = i + 1 + name.size(); j < n; ++j) {
                if (QStringView(low).sliced(j).startsWith(closer) &&
                    NameEndsAt(low, j + closer.size())) {
                    end = j + closer.size();
                    break;
                }
            }
        }
        if (end == i) {
            ++i;
            continue;
        }
        for (; i < end; ++i)
            hidden[size_t(i)] = 1;
    }
    return hidden;
}

// The first needle in lowerText at or after from whose '<' is not hidden; hidden is indexed from
// where lowerText starts in the page.
qsizetype IndexOfShown(const QString &lowerText, const QString &needle, qsizetype from,
                       const char *hidden)
{
    qsizetype at = lowerText.indexOf(needle, from);
    while (at >= 0 && hidden[at])
        at = lowerText.indexOf(needle, at + 1);
    return at;
}

// The first a start tag in lowerText at or after from: "<a" with its tag name ended.
qsizetype NextAnchorStart(const QString &lowerText, qsizetype from, const char *hidden)
{
    qsizetype at = IndexOfShown(lowerText, "<a", from, hidden);
    while (at >= 0 && !NameEndsAt(lowerText, at + 2))
        at = IndexOfShown(lowerText, "<a", at + 1, hidden);
    return at;
}

std::vector<FoundLink> Reference(const QString &html)
{
    const std::vector<char> hidden = HiddenUnits(html);
    const char *pageHidden = hidden.data();
    std::vector<FoundLink> links;
    for (const QString &opener : {QString("<a "), QString("<a\r")}) {
        qsizetype budget = html.size();
        qsizetype offset = 0; // where s starts in the page
        QString s = html;
        while (IndexOfShown(SimpleLower(s), opener, 0, pageHidden + offset) >= 0) {
            const qsizetype from = IndexOfShown(SimpleLower(s), opener, 0, pageHidden + offset);
            const QString rest = s.mid(from);
            const QString lowerRest = SimpleLower(rest);
            const char *restHidden = pageHidden + offset + from;
            if (!rest.contains('>')) {
                s = s.mid(from + 1);
                offset += from + 1;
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
                    qsizetype close = IndexOfShown(lowerRest, "</a>", 0, restHidden);
                    if (close < 0)
                        continue;
                    // Left open, the element's text stops where the next a element starts.
                    const qsizetype next = NextAnchorStart(lowerRest, e + 1, restHidden);
                    if (next >= 0 && next < close)
                        close = next;
                    QString anchor;
                    if (close > e + 1)
                        anchor = TrimLow(rest.mid(e + 1, close - e - 1)).toString();
                    anchor = anchor.left(budget);
                    budget -= anchor.size();
                    links.push_back({href, anchor, follow});
                }
            }
            s = s.mid(from + e + 1);
            offset += from + e + 1;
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
