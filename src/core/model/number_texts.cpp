/*
 * Serves the texts of 0 to 9999 from tables built on first use and shared by every caller; any
 * other number gets a new string on each call.
 */
#include "model/number_texts.h"

#include <array>

namespace pw
{

namespace
{

constexpr qint64 kShared = 10000;

QString MadeTenthsText(qint64 tenths)
{
    return QString::number(tenths / 10) + u'.' + QString::number(tenths % 10);
}

// Each kind of make gets its own static table, so the lambda in DecimalText and MadeTenthsText
// fill two separate tables. The one-time static initialisation is thread-safe.
template <typename Make> const std::array<QString, kShared> &Table(Make make)
{
    static const std::array<QString, kShared> table = [&] {
        std::array<QString, kShared> texts;
        for (qint64 n = 0; n < kShared; ++n)
            texts[size_t(n)] = make(n);
        return texts;
    }();
    return table;
}

} // namespace

QString DecimalText(qint64 number)
{
    if (number < 0 || number >= kShared)
        return QString::number(number);
    return Table([](qint64 n) { return QString::number(n); })[size_t(number)];
}

QString TenthsText(qint64 tenths)
{
    if (tenths < 0 || tenths >= kShared)
        return MadeTenthsText(tenths);
    return Table(MadeTenthsText)[size_t(tenths)];
}

} // namespace pw
