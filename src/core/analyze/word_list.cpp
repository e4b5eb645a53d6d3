/*
 * Builds the Words tab's list. Each line is split at every character outside the allowed set, and
 * each piece is trimmed and ASCII-lower-cased into a tally that counts repeats in first-seen
 * order. The distinct words are then sorted by locale collation. MostFrequentWords ranks a
 * finished list by count without reordering it and returns indexes into it.
 */
#include "analyze/word_list.h"

#include "text/ascii_text.h"
#include "text/text_search.h"

#include <QCollator>
#include <QHash>
#include <algorithm>
#include <numeric>
#include <vector>

namespace pw
{

namespace
{

// Membership of every UTF-16 code unit, so a long text is walked at one look-up per unit.
class CharacterSet
{
  public:
    // Every one of the 65536 code units has a slot, so contains needs no bounds check; a surrogate
    // pair is looked up one unit at a time.
    explicit CharacterSet(const QString &characters) : m_bits(65536, false)
    {
        for (const QChar c : characters)
            m_bits[c.unicode()] = true;
    }
    bool contains(QChar c) const { return m_bits[c.unicode()]; }

  private:
    std::vector<bool> m_bits;
};

// The distinct words in the order first met, with their counts.
struct Tally {
    QStringList words;
    std::vector<qint64> counts;
    QHash<QString, qsizetype> index;

    void add(QStringView word)
    {
        // "Hello" and "HELLO" share one key and one count.
        const QString key = AsciiLower(TrimLow(word));
        if (key.isEmpty())
            return;
        const auto it = index.constFind(key);
        if (it != index.constEnd()) {
            ++counts[size_t(*it)];
            return;
        }
        // The index stores the position the word is appended at, which keeps words and counts
        // parallel.
        index.insert(key, words.size());
        words.append(key);
        counts.push_back(1);
    }
};

} // namespace

QString DefaultWordCharacters()
{
    return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789'");
}

WordList BuildWordList(const QStringList &lines, const QString &allowedCharacters,
                       const QLocale &locale)
{
    const CharacterSet allowed(allowedCharacters);
    Tally tally;
    for (const QString &line : lines) {
        qsizetype start = 0;
        // i runs one past the end so the last word of a line is flushed. In "ab cd" with letters
        // allowed, the space at 2 ends "ab" and i = 5 ends "cd".
        for (qsizetype i = 0; i <= line.size(); ++i) {
            if (i < line.size() && allowed.contains(line[i]))
                continue;
            if (i > start)
                tally.add(QStringView(line).mid(start, i - start));
            // start jumps past the separator; a run of separators gives empty spans, which the i >
            // start test skips.
            start = i + 1;
        }
    }

    // Sort keys once per word rather than a collation per comparison.
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(tally.words.size()));
    for (const QString &word : tally.words)
        keys.push_back(collator.sortKey(word));
    std::vector<qsizetype> order(size_t(tally.words.size()));
    std::iota(order.begin(), order.end(), 0);
    // Words the case-insensitive collator calls equal fall back to plain code-unit order, which
    // keeps the comparison a strict order and the result the same on every run.
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int byLocale = keys[size_t(a)].compare(keys[size_t(b)]);
        return byLocale != 0 ? byLocale < 0 : tally.words[a] < tally.words[b];
    });

    WordList list;
    list.words.reserve(tally.words.size());
    list.counts.reserve(order.size());
    for (const qsizetype i : order) {
        list.words.append(tally.words[i]);
        list.counts.push_back(tally.counts[size_t(i)]);
    }
    return list;
}

std::vector<qsizetype> MostFrequentWords(const WordList &list, qsizetype limit)
{
    std::vector<qsizetype> order(size_t(list.words.size()));
    std::iota(order.begin(), order.end(), 0);
    // stable_sort keeps words with equal counts in the list's locale order.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return list.counts[size_t(a)] > list.counts[size_t(b)];
    });
    if (qsizetype(order.size()) > limit)
        order.resize(size_t(limit));
    return order;
}

} // namespace pw
