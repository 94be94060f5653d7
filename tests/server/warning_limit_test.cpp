/*
 * Checks Warning_Limit across a wrapping clock: a burst passes, the excess is counted and reported
 * once, and a long quiet restores the burst.
 */
#include "server/warning_limit.h"

#include <gtest/gtest.h>

namespace {

TEST(Warning_Limit, ABurstThenOneLineAPauseAndTheLeftOutAreCountedOnTheNextLine)
{
    Warning_Limit limit({3, 1000});
    uint32_t now = 0xFFFFFF00u; // the game clock wraps
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(limit.Admit("bad move", now), "bad move") << i;
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(limit.Admit("bad move", now + 10).has_value()) << i;

    // 0xFFFFFF00 + 1000 wraps to 744, yet the pause counts as over: one line passes, carrying the
    // 5 refused above.
    now += 1000;
    EXPECT_EQ(limit.Admit("bad shot", now), "bad shot (5 earlier warnings about this client left out)");
    EXPECT_FALSE(limit.Admit("bad shot", now).has_value());
    EXPECT_EQ(limit.Take_Dropped_Note(), " (1 earlier warning about this client left out)");
    // Taking the note cleared the count.
    EXPECT_EQ(limit.Take_Dropped_Note(), "");

    // Quiet for long, the burst is whole again, and no more.
    now += 60'000;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(limit.Admit("again", now).has_value()) << i;
    EXPECT_FALSE(limit.Admit("again", now).has_value());
}

} // namespace
