#pragma once

#include <QString>

namespace pw
{

// Replaces every unpaired surrogate by U+FFFD, one unit for one, so positions stay the same.
// The regular expression engine refuses text that is not well-formed UTF-16 as a whole.
void ReplaceLoneSurrogates(QString &text);

} // namespace pw
