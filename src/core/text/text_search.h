#pragma once

#include <QString>
#include <QStringView>
#include <cstring>
#include <initializer_list>

namespace pw
{

// Lower-cases each character on its own (simple case mapping), so that every position in the
// result is the same position in the input. Unpaired surrogates are kept as they are.
QString SimpleLower(QStringView text);

// Removes leading and trailing characters at or below the space (control characters included).
QStringView TrimLow(QStringView text);
// TrimLow as a string of its own.
inline QString TrimBlanks(QStringView text)
{
    return TrimLow(text).toString();
}

// Prefix test on the lower-cased text; prefix is written in small letters.
bool StartsWithNoCase(QStringView text, QLatin1StringView prefix);

// What text.indexOf(needle, from) gives, found by looking for the needle's first character (16
// units at a time where it is absent) and comparing the rest there. For the short needles and
// texts of the scanners (" href=" in a tag) this beats the general search, whose set-up
// dominates there.
qsizetype FindText(QStringView text, QStringView needle, qsizetype from = 0);

// text.startsWith(prefix), compared in place: for the short prefixes of the URL rules the
// library's general comparison costs more than the test itself.
inline bool StartsWithText(QStringView text, QStringView prefix)
{
    return prefix.isEmpty() || (text.size() >= prefix.size() &&
                                std::memcmp(text.utf16(), prefix.utf16(),
                                            size_t(prefix.size()) * sizeof(char16_t)) == 0);
}

// The parts joined into one string.
QString Concat(std::initializer_list<QStringView> parts);

} // namespace pw
