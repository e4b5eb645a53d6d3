#pragma once

#include <QString>
#include <QStringView>
#include <initializer_list>

namespace pw
{

// Lower-cases each character on its own (simple case mapping), so that every position in the
// result is the same position in the input. Unpaired surrogates are kept as they are.
QString SimpleLower(QStringView text);

// Removes leading and trailing characters at or below the space (control characters included).
QStringView TrimLow(QStringView text);

// Prefix test on the lower-cased text; prefix is written in small letters.
bool StartsWithNoCase(QStringView text, QLatin1StringView prefix);

// What text.indexOf(needle, from) gives, found by looking for the needle's first character with
// the vectorised character search and comparing the rest there. For the short needles of the
// scanners ("<a ", " href=") this beats the general search, whose set-up dominates on short
// texts and whose inner loop is slower on long ones.
qsizetype FindText(QStringView text, QStringView needle, qsizetype from = 0);

// The parts joined into one string.
QString Concat(std::initializer_list<QStringView> parts);

} // namespace pw
