/*
 * Checks that PageRate turns (milliseconds, page count) samples into pages per second over recent
 * samples only, giving nothing until the span is long enough, and that PageRateText shows one
 * decimal for small rates and whole numbers for larger ones.
 */
#include "page_rate.h"

#include <gtest/gtest.h>

using namespace pw;

TEST(PageRate, CountsTheLastFewSecondsOnly)
{
    PageRate rate;
    EXPECT_FALSE(rate.perSecond()) << "no samples";
    rate.add(0, 0);
    rate.add(300, 30);
    EXPECT_FALSE(rate.perSecond()) << "too short a span to say";
    rate.add(1000, 100);
    ASSERT_TRUE(rate.perSecond());
    // 100 pages over 1000 ms gives exactly 100.0.
    EXPECT_DOUBLE_EQ(*rate.perSecond(), 100.0);

    // A fast start, then a slow stretch: the rate follows the stretch within five seconds.
    for (qint64 second = 2; second <= 12; ++second)
        rate.add(second * 1000, 100 + (second - 1) * 10);
    ASSERT_TRUE(rate.perSecond());
    EXPECT_NEAR(*rate.perSecond(), 10.0, 0.01);

    rate.clear();
    EXPECT_FALSE(rate.perSecond());
}

TEST(PageRate, Text)
{
    EXPECT_EQ(PageRateText(0.0), QStringLiteral("0.0/s"));
    EXPECT_EQ(PageRateText(7.24), QStringLiteral("7.2/s"));
    EXPECT_EQ(PageRateText(12.6), QStringLiteral("13/s"));
    EXPECT_EQ(PageRateText(1840.0), QStringLiteral("1840/s"));
}
