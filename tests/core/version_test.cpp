/*
 * Checks that the version helpers return the expected product and maker names and a non-empty
 * version string.
 */
#include "version.h"

#include <gtest/gtest.h>

TEST(Version, NamesTheProductAndMaker)
{
    EXPECT_EQ(pw::productName(), "Pagewarden");
    EXPECT_EQ(pw::companyName(), "Brenlow");
    EXPECT_FALSE(pw::productVersion().isEmpty());
}
