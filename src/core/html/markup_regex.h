#pragma once

#include <QString>

namespace pw
{

// The pattern StripMarkupByRegex removes, matched case-insensitively with '.' matching line
// breaks: style blocks, comments (greedy: from the first "<!-" to the last "-->"), script
// blocks, then any tag, tried in that order at each position.
QLatin1StringView MarkupRemovalPattern();

// Applies ReplaceLineBreakTags, removes every match of MarkupRemovalPattern(), and decodes the
// rest. Linear in the length of the input.
QString StripMarkupByRegex(const QString &html);

} // namespace pw
