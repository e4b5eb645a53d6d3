#include "model/number_texts.h"

#include <gtest/gtest.h>

using namespace pw;

// Shared texts for small numbers, made texts past them: both must read as QString::number does.
TEST(NumberTexts, ReadAsTheNumbers)
{
    for (const qint64 n : {qint64(0), qint64(7), qint64(200), qint64(9999), qint64(10000),
                           qint64(123456789), qint64(-1)})
        EXPECT_EQ(DecimalText(n), QString::number(n)) << n;
    const std::pair<qint64, const char *> tenths[] = {
        {0, "0.0"}, {1, "0.1"}, {10, "1.0"}, {123, "12.3"}, {9999, "999.9"}, {10000, "1000.0"},
        {123457, "12345.7"}};
    for (const auto &[value, text] : tenths)
        EXPECT_EQ(TenthsText(value), QString::fromLatin1(text)) << value;
}
