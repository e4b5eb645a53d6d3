#pragma once

#include <QString>

namespace pw
{

// The value in form URL encoding, as a query value: ASCII letters, digits and ! $ ' ( ) * - . @ _
// stay as they are, a space becomes '+', and every other character becomes '%' and two
// upper-case hexadecimal digits per byte of its UTF-8 form.
QString FormUrlEncode(const QString &value);

} // namespace pw
