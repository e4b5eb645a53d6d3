#pragma once

#include <QString>
#include <QStringView>

namespace pw
{

// Lower-cases A-Z only, so every position in the result is the position in the input. Tag and
// attribute names are ASCII, and a length-changing Unicode lower-casing would shift the offsets
// that the scanners take from the lower-cased copy back into the original.
QString AsciiLower(QStringView text);

// True when text[pos..] starts with lowerPattern, comparing A-Z without regard to case.
// lowerPattern must be lower-case ASCII.
bool MatchesAtIgnoringCase(QStringView text, qsizetype pos, QLatin1StringView lowerPattern);

} // namespace pw
