#include "net/address_rate.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t HOME = 0x7f000001, ELSEWHERE = 0x0a000001;

TEST(Address_Rate, SoManyASpanPerAddressRefilledEvenly)
{
    Address_Rate rate(4, 1000);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(rate.Take(HOME, 100)) << i;
    EXPECT_FALSE(rate.Take(HOME, 100));
    EXPECT_TRUE(rate.Take(ELSEWHERE, 100));
    EXPECT_FALSE(rate.Take(HOME, 349)); // a quarter of the span brings one back
    EXPECT_TRUE(rate.Take(HOME, 350));
    EXPECT_FALSE(rate.Take(HOME, 350));
    // A refused attempt does not push the refill back.
    EXPECT_TRUE(rate.Take(HOME, 600));
    // Never more than the span's worth, however long the pause.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(rate.Take(HOME, 1'000'000)) << i;
    EXPECT_FALSE(rate.Take(HOME, 1'000'000));
}

TEST(Address_Rate, NoneAllowedWhenTheRateIsZero)
{
    Address_Rate rate(0, 1000);
    EXPECT_FALSE(rate.Take(HOME, 0));
    EXPECT_FALSE(rate.Take(HOME, 1'000'000));
}

TEST(Address_Rate, AFullTableForgetsTheRefilledFirstThenTheLongestQuiet)
{
    {
        Address_Rate rate(2, 1000, 2);
        rate.Take(1, 0), rate.Take(1, 0);
        rate.Take(2, 900), rate.Take(2, 900);
        // At 1000 address 1 has both again: it is the one forgotten, and 2 stays spent.
        EXPECT_TRUE(rate.Take(3, 1000));
        EXPECT_EQ(rate.Tracked(), 2u);
        EXPECT_FALSE(rate.Take(2, 1000));
    }
    {
        Address_Rate rate(2, 1000, 2);
        rate.Take(1, 0), rate.Take(1, 0);
        rate.Take(2, 100), rate.Take(2, 100);
        // Nobody is full again at 200: the one heard from longest ago (1) is forgotten.
        EXPECT_TRUE(rate.Take(3, 200));
        EXPECT_FALSE(rate.Take(2, 200));
        EXPECT_TRUE(rate.Take(1, 200)); // remembered, it would have 0.4 left
    }
}

} // namespace
