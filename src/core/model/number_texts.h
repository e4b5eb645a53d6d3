#pragma once

#include <QString>

namespace pw
{

// Decimal texts of numbers, those of small ones made once and shared: the page list and the
// counted lists hold a few per row, and a million rows would otherwise hold a million separate
// copies of "200" or "0.1".
QString DecimalText(qint64 number);
// tenths / 10 with one decimal: 123 -> "12.3".
QString TenthsText(qint64 tenths);

} // namespace pw
