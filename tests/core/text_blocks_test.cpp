// The text loops of the crawl skip blocks of 16 code units at a time; these tests compare them
// with unit-by-unit versions of their rules on long texts, so that blocks, their boundaries and
// the tails after the last whole block are all crossed.
#include "crawl/found_link.h"
#include "crawl/page_fields.h"
#include "fetch/body_text.h"
#include "html/entities.h"
#include "html/markup.h"
#include "text/ascii_text.h"
#include "text/lines.h"
#include "text/text_search.h"
#include "text/utf16.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cstring>
#include <gtest/gtest.h>

namespace pw
{
namespace
{

// Long texts of ASCII letters and markup with, now and then, Latin-1 and other BMP letters,
// surrogate pairs (one whose lower case is another pair) and lone surrogates.
QString RandomText(QRandomGenerator &random)
{
    // The pieces put markup, line breaks in all three forms, tag names in mixed case, the
    // near-miss "<scripts>", non-ASCII letters and unpaired surrogates next to each other at
    // random, so that the block loops meet them at any offset within a block.
    static const char16_t *const pieces[] = {
        u"abc",    u"XYZ",      u"<",          u">",          u"\r",        u"\n",     u"\r\n",
        u" ",      u"<script>", u"</script>",  u"<style>",    u"</STYLE>",  u"<br>",   u"&amp;",
        u"\u00C9", u"\u0416",   u"\U00010400", u"\U0001D400", u"\xD800",    u"\xDC00", u"\u00FF",
        u"<!--",   u"-->",      u"<h2>",       u"</H2>",      u"<scripts>",
    };
    QString text;
    // Zero to 119 pieces (the upper bound is exclusive), each sometimes followed by 1 to 39 'a's,
    // so a text can be empty or run over many 16-unit blocks and end in any tail length.
    const int count = random.bounded(0, 120);
    for (int i = 0; i < count; ++i) {
        const char16_t *piece = pieces[random.bounded(int(std::size(pieces)))];
        text += QString::fromUtf16(piece);
        if (random.bounded(4) == 0)
            text += QString(random.bounded(1, 40), u'a');
    }
    return text;
}

// Reference lowering. With asciiOnly, only A–Z move, by 32. Otherwise a valid surrogate pair is
// lowered as one code point and written back only when its lower case still needs a pair. Any
// other unit that is not a surrogate is lowered only when the result fits one unit. Lone
// surrogates and pairs whose lower case would fit one unit stay as they are, so the length never
// changes.
QString LowerUnitByUnit(const QString &text, bool asciiOnly)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out[i].unicode();
        if (c < 0x80 || asciiOnly) {
            if (c >= u'A' && c <= u'Z')
                out[i] = QChar(char16_t(c + 32));
        } else if (QChar::isHighSurrogate(c) && i + 1 < out.size() && out[i + 1].isLowSurrogate()) {
            const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(c, out[i + 1].unicode()));
            if (QChar::requiresSurrogates(lower)) {
                out[i] = QChar(QChar::highSurrogate(lower));
                out[i + 1] = QChar(QChar::lowSurrogate(lower));
            }
            // Steps over the low half of the pair just handled.
            ++i;
        } else if (!QChar::isSurrogate(c)) {
            const char32_t lower = QChar::toLower(char32_t(c));
            if (lower <= 0xFFFF)
                out[i] = QChar(char16_t(lower));
        }
    }
    return out;
}

// Reference for ContentHash: builds bytes from the text and returns their SHA-1 in upper-case hex.
// Units below 256 go in as single bytes, not as UTF-8. Every other unit, lone surrogates included,
// and every valid pair go in as UTF-8 sequences of two to four bytes.
QString HashUnitByUnit(const QString &text)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // For example é (0xE9) adds the single byte E9 here, where UTF-8 would give C3 A9.
        if (u < 256) {
            bytes.append(char(u));
            continue;
        }
        char32_t cp = u;
        // A valid pair becomes one code point and uses up both units; a lone surrogate keeps its
        // own value and is encoded as three bytes.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            cp = QChar::surrogateToUcs4(u, text[++i].unicode());
        // Worked example: U+0416 gives 0xC0 | (0x416 >> 6) = 0xD0, then the closing byte 0x80 |
        // 0x16 = 0x96.
        if (cp < 0x800) {
            bytes.append(char(0xC0 | (cp >> 6)));
        } else if (cp < 0x10000) {
            bytes.append(char(0xE0 | (cp >> 12)));
            bytes.append(char(0x80 | ((cp >> 6) & 0x3F)));
        } else {
            bytes.append(char(0xF0 | (cp >> 18)));
            bytes.append(char(0x80 | ((cp >> 12) & 0x3F)));
            bytes.append(char(0x80 | ((cp >> 6) & 0x3F)));
        }
        // Every multi-byte sequence ends with the low six bits of the code point.
        bytes.append(char(0x80 | (cp & 0x3F)));
    }
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex())
        .toUpper();
}

// Reference for StripMarkupByScan. Line-break tags are turned into line breaks first. A unit is
// then kept only when it lies outside a tag, a script and a style block. Entities are decoded
// last, over the kept text only.
QString StripUnitByUnit(const QString &html)
{
    const QString text = ReplaceLineBreakTags(html);
    QString out;
    bool inTag = false, inScript = false, inStyle = false;
    const auto at = [&](qsizetype i, const char *pattern) {
        return MatchesAtIgnoringCase(text, i, QLatin1StringView(pattern));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'<') {
            inTag = true;
            if (at(i, "<script"))
                inScript = true;
            else if (at(i, "<style"))
                inStyle = true;
        } else if (c == u'>') {
            inTag = false;
            // A '>' at index i ends "</script>" when the nine units ending at i spell it, hence i
            // - 8, and "</style>" with eight units, hence i - 7.
            if (at(i - 8, "</script>"))
                inScript = false;
            else if (at(i - 7, "</style>"))
                inStyle = false;
        } else if (!inTag && !inScript && !inStyle) {
            out += c;
        }
    }
    return HtmlDecode(out);
}

// Every '<' outside scripts, style sheets and comments, one unit at a time.
std::vector<qsizetype> VisibleAngles(const QString &text)
{
    // Reference for PageHtml's angle list. A script or style name counts only when it is followed
    // by the end of the text, white space, '/' or '>'.
    const qsizetype n = text.size();
    const auto endsName = [&](qsizetype p) {
        return p >= n || QStringView(u" \t\n\r\f/>").contains(text[p]);
    };
    std::vector<qsizetype> angles;
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != u'<')
            continue;
        qsizetype end = -1;
        // A comment ends just after the first "-->" searched from i + 2, so "<!-->" closes itself.
        // An unclosed comment runs to the end of the text.
        if (text.mid(i, 4) == QLatin1StringView("<!--")) {
            end = text.indexOf(QLatin1StringView("-->"), i + 2);
            end = end < 0 ? n : end + 3;
        }
        for (const char *name : {"script", "style"}) {
            const qsizetype length = qsizetype(strlen(name));
            const QByteArray opener = QByteArray("<") + name;
            const QByteArray closer = QByteArray("</") + name;
            // Only tried when no comment matched and the name is properly ended, so "<scripts>"
            // remains an ordinary visible '<'.
            if (end >= 0 || !MatchesAtIgnoringCase(text, i, QLatin1StringView(opener)) ||
                !endsName(i + 1 + length))
                continue;
            end = n;
            // The closer is searched after the opener's name. An unclosed block swallows the rest
            // of the text. A found block ends just past the closing name, before its '>'.
            for (qsizetype j = i + 1 + length; j < n; ++j) {
                if (MatchesAtIgnoringCase(text, j, QLatin1StringView(closer)) &&
                    endsName(j + 2 + length)) {
                    end = j + 2 + length;
                    break;
                }
            }
        }
        // A skipped part moves i so that the loop's ++i lands on its end; its own '<' is never
        // recorded.
        if (end > i)
            i = end - 1;
        else
            angles.push_back(i);
    }
    return angles;
}

// The fixed seed makes every failing text repeat, and each assertion prints the text that broke
// it.
TEST(TextBlocks, BlockwiseLoopsAgreeWithUnitByUnitRules)
{
    QRandomGenerator random(20261212);
    for (int round = 0; round < 3000; ++round) {
        const QString text = RandomText(random);
        const std::string shown = text.toStdString();
        ASSERT_EQ(SimpleLower(text), LowerUnitByUnit(text, false)) << shown;
        ASSERT_EQ(AsciiLower(text), LowerUnitByUnit(text, true)) << shown;
        // Splitting into lines and joining them again must give the same text as normalising the
        // line breaks directly.
        ASSERT_EQ(NormaliseLineBreaks(text), JoinLines(SplitLines(text))) << shown;
        ASSERT_EQ(ContentHash(text), HashUnitByUnit(text)) << shown;
        ASSERT_EQ(StripMarkupByScan(text), StripUnitByUnit(text)) << shown;
        static const QRegularExpression lineBreakTag(QStringLiteral("<br\\s*/?>|</p>|</h[1-6]>"),
                                                     QRegularExpression::CaseInsensitiveOption);
        // The pattern engine refuses lone surrogates, so they are replaced for this comparison.
        QString wellFormed = text;
        ReplaceLoneSurrogates(wellFormed);
        QString replaced = wellFormed;
        // The pattern stands for <br> with optional white space and slash, </p>, and </h1> to
        // </h6>, in any case.
        replaced.replace(lineBreakTag, QStringLiteral("\r\n"));
        ASSERT_EQ(ReplaceLineBreakTags(wellFormed), replaced) << shown;
        const PageFields fields = ComputePageFields(text, false);
        // For h1 to h4, the headings ComputePageFields collects, joined into lines, must equal
        // what TagTexts finds for the same tag.
        for (int level = 0; level < 4; ++level) {
            const QString tag = QStringLiteral("h%1").arg(level + 1);
            ASSERT_EQ(JoinLines(fields.headings[size_t(level)]), TagTexts(tag, text)) << shown;
        }
        ASSERT_EQ(PageHtml(text).angles, VisibleAngles(text)) << shown;
    }
}

} // namespace
} // namespace pw
