#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <vector>

namespace pw
{

// The allowed word characters the Words tab starts with: ASCII letters, digits and '.
QString DefaultWordCharacters();

// The distinct words of a text, sorted by the locale without regard to case, each with how often
// it occurred.
struct WordList {
    QStringList words;
    std::vector<qint64> counts; // counts[i] belongs to words[i]
};

// ButtonWordListClick: in each line a word is a maximal run of allowed characters; the end of a
// line ends a word too. A word is kept trimmed (code units up to the space) and lower-cased (A to
// Z only); words that are empty after trimming are dropped, and each lower-cased form is listed
// once.
WordList BuildWordList(const QStringList &lines, const QString &allowedCharacters,
                       const QLocale &locale);

// The indexes into list.words of the most frequent words, most frequent first; equal counts in
// the list's order. At most `limit` of them.
std::vector<qsizetype> MostFrequentWords(const WordList &list, qsizetype limit);

} // namespace pw
