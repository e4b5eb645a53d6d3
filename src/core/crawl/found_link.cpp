/*
 * Builds the scan index shared by the link scanners: a lower-cased copy of the page and the
 * ascending positions of the '<' that lie outside scripts, style sheets and comments. findOpener
 * walks that list instead of searching the text for each call. FollowType::Text maps a follow word
 * onto one static string so every link that carries it shares its data.
 */
#include "crawl/found_link.h"

#include "html/hidden_ranges.h"
#include "text/text_search.h"
#include "text/unit_blocks.h"

#include <algorithm>

namespace pw
{

QString FollowType::Text(QLatin1StringView followType)
{
    // A word equal to one of the four constants returns that static string; any other word becomes
    // a new string.
    static const QString words[] = {DoFollow, NoFollow, Sponsored, Ugc};
    for (const QString &word : words) {
        if (word == followType)
            return word;
    }
    return followType;
}

PageHtml::PageHtml(QStringView page) : html(page), lower(SimpleLower(page))
{
    const char16_t *text = reinterpret_cast<const char16_t *>(lower.constData());
    const qsizetype n = lower.size();
    for (qsizetype i = 0; i < n; ++i) {
        // When the next kSize characters hold no '<', the whole block is skipped; the loop's ++i
        // supplies the last step.
        if (i + blocks::kSize <= n && blocks::NoneOf(text + i, u'<', u'<')) {
            i += blocks::kSize - 1;
            continue;
        }
        if (text[i] != u'<')
            continue;
        // Nothing in a script, a style sheet or a comment opens a tag: its '<' are left out.
        const qsizetype hiddenEnd = HiddenStretchEnd(lower, i);
        // HiddenStretchEnd returns a position past i when a hidden stretch opens here; jumping to
        // its end leaves all of its '<' out of angles.
        if (hiddenEnd > i) {
            i = hiddenEnd - 1;
            continue;
        }
        angles.push_back(i);
    }
}

qsizetype PageHtml::findOpener(QStringView opener, qsizetype from) const
{
    Q_ASSERT(opener.startsWith(u'<'));
    const QStringView text(lower);
    const qsizetype n = text.size();
    // Most '<' are told apart by the character after them.
    const QChar second = opener.size() > 1 ? opener[1] : QChar();
    // lower_bound finds the first listed '<' at or after from, since angles is ascending.
    for (auto it = std::lower_bound(angles.begin(), angles.end(), from); it != angles.end(); ++it) {
        const qsizetype at = *it;
        // Comparing the character after '<' first rejects most candidates before the full
        // comparison.
        if (opener.size() > 1 && (at + 1 >= n || text[at + 1] != second))
            continue;
        if (StartsWithText(text.sliced(at), opener))
            return at;
    }
    return -1;
}

} // namespace pw
