#include "server/world/claimed_track.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Claimed_Track, AllowsWhatAWalkerCanReachAndNothingElse)
{
    // A walker at (100, 100) at t = 1000 ordered toward a centre 400 px to its right.
    Claimed_Track walking;
    walking.Restart(100, 100, 1000, 100 + 9.5f + 400, 100 + 18.5f);
    Claimed_Track standing;
    standing.Restart(100, 100, 1000);

    struct Case {
        const char* what;
        const Claimed_Track& track;
        float x, y;
        uint32_t t;
        bool allowed;
    };
    const Case cases[] = {
        {"where it was", walking, 100, 100, 1000, true},
        {"half a second on", walking, 200, 100, 1500, true},
        {"stopped early by a bump", walking, 150, 100, 1500, true},
        {"pushed aside a little", walking, 180, 108, 1500, true},
        {"pushed aside as far as a bump goes", walking, 180, 130, 1500, true},
        {"twice as fast", walking, 300, 100, 1500, false},
        {"off its line", walking, 200, 160, 1500, false},
        {"backwards", walking, 40, 100, 1500, false},
        {"beyond its target", walking, 600, 100, 5000, false},
        {"at its target", walking, 500, 100, 5000, true},
        {"a stamp before the track", walking, 150, 100, 900, false},
        {"standing, nudged", standing, 103, 100, 1200, true},
        {"standing, moved", standing, 160, 100, 1200, false},
        {"not a number", standing, NAN, 100, 1200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.track.Allows(c.x, c.y, c.t), c.allowed);
    }
}

TEST(Claimed_Track, PushesAreTakenOnlyAsFastAsTheyComeBack)
{
    // Reports 30 px off the standing point, each one taken: the first uses up the spare, the next
    // ones are refused until it has grown back.
    Claimed_Track track;
    track.Restart(100, 100, 1000);
    track.spare_at = 1000;
    ASSERT_TRUE(track.Allows(100, 130, 1000));
    track.Use(100, 130, 1000);
    track.Restart(100, 130, 1000);
    EXPECT_FALSE(track.Allows(100, 160, 1010));
    EXPECT_TRUE(track.Allows(100, 160, 3000));
}

TEST(Claimed_Track, TheReachsSlackIsUsedByGainsPastTheWalkAndComesBackWithWalkNotUsed)
{
    // Standing at (100, 100): each report 10 px on, 10 ms later (2 px of walk), is taken while the
    // slack lasts (8 px of it a report); standing still as long as the slack's walk gives it back.
    Claimed_Track track;
    track.Restart(100, 100, 1000, 100 + 9.5f + 1000, 100 + 18.5f);
    float x = 100;
    uint32_t t = 1000;
    int taken = 0;
    while (track.Allows(x + 10, 100, t + 10) && taken < 100) {
        x += 10;
        t += 10;
        track.Use(x, 100, t);
        track.Restart(x, 100, t, 100 + 9.5f + 1000, 100 + 18.5f);
        ++taken;
    }
    EXPECT_EQ(taken, int(REACH_SLACK / 8));
    const uint32_t slack_walk_ms = uint32_t(REACH_SLACK / WALK_SPEED * 1000);
    EXPECT_FALSE(track.Allows(x + 10, 100, t + 10));
    EXPECT_TRUE(track.Allows(x, 100, t + slack_walk_ms)) << "standing is always allowed";
    track.Use(x, 100, t + slack_walk_ms);
    track.Restart(x, 100, t + slack_walk_ms, 100 + 9.5f + 1000, 100 + 18.5f);
    EXPECT_TRUE(track.Allows(x + 10, 100, t + slack_walk_ms + 10));
}

} // namespace
