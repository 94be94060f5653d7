// The effects' arithmetic: dice, trails and how the bursts are filled. Nothing here draws.
#include "core/engine.h"
#include "entities/explosion.h"
#include "entities/hit_burst.h"
#include "entities/random_int.h"
#include "entities/spark_burst.h"
#include "entities/trail_particle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

namespace {

// Turns a colour channel of 0 to 1 back into 0 to 255. Adding 0.5 before the cast rounds to the
// nearest whole number, so a channel stored as 40/255 that comes back as 39.9999 still reads 40
// and not 39.
int Byte(float channel)
{
    return static_cast<int>(channel * 255.0f + 0.5f);
}

TEST(Random_Int, ZeroIsAlwaysZero)
{
    // A fixed seed makes the dice repeat from run to run, so a failure can be reproduced.
    std::srand(7);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(Random_Int(0), 0);
}

TEST(Random_Int, StaysWithinZeroToNAndCoversTheRange)
{
    std::srand(11);
    std::set<int> seen;
    // With 20000 draws each value below 10 is expected some 2000 times, so one that is missing
    // means a gap in the range and not bad luck.
    for (int i = 0; i < 20000; ++i) {
        const int value = Random_Int(10);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 10);
        seen.insert(value);
    }
    // Every value below n turns up; n itself needs the generator's largest value.
    for (int v = 0; v < 10; ++v)
        EXPECT_TRUE(seen.count(v)) << v;
}

class Trail_Test : public ::testing::Test {
protected:
    // A particle takes its birth time from Current_Time when it is constructed, so this must be
    // set first. The times given to Trace are absolute: Trace(1100) looks at a particle 100 ms
    // old.
    void SetUp() override { Current_Time = 1000; }
    // Trace replaces what an earlier call left here, which lets one test trace several particles
    // in turn and count the points of each.
    std::vector<Trail_Point> visible;
};

TEST_F(Trail_Test, PointsFollowTheHeadAtTheirSpacingAndFade)
{
    // Rightwards at 1000 px/s, three points 25 ms apart.
    Trail_Particle p(400, 250, 0xFFFFFF, 1000.0f, 0, 0.0f, 3, 500, 25.0f);
    // At 100 ms the head has gone 1000 px/s x 0.1 s = 100 px. Point i shows where the head was i x
    // 25 ms earlier, hence 475 and 450, and its alpha is 1 - i/3.
    ASSERT_TRUE(p.Trace(1100, visible));
    ASSERT_EQ(visible.size(), 3u);
    EXPECT_NEAR(visible[0].x, 500.0f, 0.01f);
    EXPECT_NEAR(visible[1].x, 475.0f, 0.01f);
    EXPECT_NEAR(visible[2].x, 450.0f, 0.01f);
    for (const auto& point : visible)
        EXPECT_NEAR(point.y, 250.0f, 0.01f); // gravity 0: no drift once t > 0
    EXPECT_FLOAT_EQ(visible[0].alpha, 1.0f);
    EXPECT_FLOAT_EQ(visible[1].alpha, 1.0f - 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(visible[2].alpha, 1.0f - 2.0f / 3.0f);
    EXPECT_EQ(p.head_x, 500);
    EXPECT_EQ(p.head_y, 250);
}

TEST_F(Trail_Test, AngleNinetyIsDownAndGravityDriftsDownwardsFaster)
{
    Trail_Particle down(400, 100, 0, 100.0f, 90, 0.0f, 1, 5000, 10.0f);
    // Screen y grows downwards, so at 90 degrees one second at 100 px/s adds 100 to y and leaves x
    // alone.
    ASSERT_TRUE(down.Trace(2000, visible));
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_NEAR(visible[0].x, 400.0f, 0.01f);
    EXPECT_NEAR(visible[0].y, 200.0f, 0.01f);

    // Standing still with gravity 400: drifts 400^(t in s) pixels.
    Trail_Particle falling(400, 10, 0, 0.0f, 0, 400.0f, 1, 5000, 10.0f);
    ASSERT_TRUE(falling.Trace(1500, visible));
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_NEAR(visible[0].y, 10.0f + 20.0f, 0.01f); // 400^0.5
    ASSERT_TRUE(falling.Trace(2000, visible));
    EXPECT_NEAR(visible[0].y, 10.0f + 400.0f, 0.05f);
}

TEST_F(Trail_Test, PointsNotYetEmittedAreLeftOut)
{
    Trail_Particle p(400, 250, 0, 1000.0f, 0, 0.0f, 3, 500, 25.0f);
    // Point 1 lags by 25 ms, so at 10 ms its age would be -15 ms. It must be left out without
    // ending the particle.
    ASSERT_TRUE(p.Trace(1010, visible));
    EXPECT_EQ(visible.size(), 1u); // point 1 is due 15 ms from now
}

TEST_F(Trail_Test, EarlierPointsPastTheirLifetimeAreSkippedAndTheLastEndsTheParticle)
{
    Trail_Particle p(100, 250, 0, 1000.0f, 0, 0.0f, 2, 200, 25.0f);
    ASSERT_TRUE(p.Trace(1210, visible)); // head 210 ms old: past its 200 ms, the tail is not
    // The tail is 210 - 25 = 185 ms old, so it stands at 100 + 185. It keeps the alpha of its own
    // place in the trail, 1 - 1/2, although it is now the only point.
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_NEAR(visible[0].x, 100.0f + 185.0f, 0.01f);
    EXPECT_FLOAT_EQ(visible[0].alpha, 0.5f);
    EXPECT_FALSE(p.Trace(1226, visible)); // the tail's 201st ms: the whole trail is over
}

TEST_F(Trail_Test, PointsOutsideTheDrawingAreaAreHiddenButStillAgeAndEnd)
{
    struct Case {
        int x, y;
    };
    // The first four lie exactly on the border columns 0 and 799 or rows 0 and 499, the last two
    // far outside.
    const Case outside[] = {{0, 250}, {799, 250}, {400, 0}, {400, 499}, {-300, -300}, {2000, 90}};
    for (const Case& c : outside) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        Trail_Particle p(c.x, c.y, 0, 0.0f, 0, 0.0f, 2, 300, 25.0f);
        // True with no visible points means hidden but alive; false is kept for the end, here once
        // the tail is 326 - 25 = 301 ms old.
        ASSERT_TRUE(p.Trace(1100, visible));
        EXPECT_TRUE(visible.empty());
        EXPECT_FALSE(p.Trace(1326, visible));
    }
    // The edges themselves belong to the area.
    Trail_Particle corner(1, 498, 0, 0.0f, 0, 0.0f, 1, 300, 25.0f);
    ASSERT_TRUE(corner.Trace(1100, visible));
    EXPECT_EQ(visible.size(), 1u);
    Trail_Particle other_corner(798, 1, 0, 0.0f, 0, 0.0f, 1, 300, 25.0f);
    ASSERT_TRUE(other_corner.Trace(1100, visible));
    EXPECT_EQ(visible.size(), 1u);
}

TEST_F(Trail_Test, AgeIsCountedAcrossTheClockWrapping)
{
    Current_Time = 0xFFFFFFF0u;
    Trail_Particle p(100, 250, 0, 1000.0f, 0, 0.0f, 1, 500, 25.0f);
    // Unsigned subtraction gives 0x10 - 0xFFFFFFF0 = 0x20, or 32 ms. Comparing the two times
    // directly would make the particle seem to start in the future.
    ASSERT_TRUE(p.Trace(0x10u, visible)); // 32 ms later
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_NEAR(visible[0].x, 132.0f, 0.01f);
}

TEST(Bursts, HitBurstHasFiveParticlesPerDamagePointSprayingUpwardsInDarkRed)
{
    std::srand(3);
    Hit_Burst burst(300, 200, 5 * 8);
    ASSERT_EQ(burst.particles.size(), 40u);
    for (const auto& p : burst.particles) {
        EXPECT_EQ(p.origin_x, 300);
        EXPECT_EQ(p.origin_y, 200);
        // With 0 to the right and 90 down, -180 to 0 is the upper half circle.
        EXPECT_GE(p.angle, -180);
        EXPECT_LE(p.angle, 0);
        EXPECT_FLOAT_EQ(p.gravity, 400.0f);
        EXPECT_EQ(p.point_count, 2);
        EXPECT_GE(p.lifetime, 800);
        EXPECT_LE(p.lifetime, 1000);
        EXPECT_GE(Byte(p.red), 225);
        EXPECT_GE(Byte(p.green), 30);
        EXPECT_LE(Byte(p.green), 40);
    }
    // No damage gives an empty burst, not a minimum number of particles.
    EXPECT_TRUE(Hit_Burst(0, 0, 0).particles.empty());
}

TEST(Bursts, SparksAreFastShortAndBright)
{
    std::srand(5);
    Spark_Burst sparks(10, 20, 10);
    ASSERT_EQ(sparks.particles.size(), 10u);
    for (const auto& p : sparks.particles) {
        EXPECT_GE(p.speed, 1000.0f);
        EXPECT_LE(p.speed, 1400.0f);
        EXPECT_GE(p.lifetime, 40);
        EXPECT_LE(p.lifetime, 140);
        EXPECT_FLOAT_EQ(p.gravity, 0.0f);
        for (float channel : {p.red, p.green, p.blue}) {
            EXPECT_GE(Byte(channel), 155);
        }
    }
}

// Which family an explosion particle belongs to, told by its colour and drift.
int Explosion_Family(const Trail_Particle& p)
{
    // Drift is tested before colour, so a particle of family 4 is recognised whatever its green
    // is.
    if (p.gravity == 15.0f)
        return 4;
    const int green = Byte(p.green);
    if (green >= 225)
        return 1; // pale yellow
    if (green >= 150 && green <= 180)
        return 2; // orange
    if (green >= 50 && green <= 80)
        return 3; // red
    // The green ranges leave gaps between them, so an unexpected colour ends up here and fails the
    // tests.
    return 0;
}

TEST(Bursts, ExplosionFamiliesComeInOrderWithTheirSizes)
{
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        Explosion blast(400, 250, 500);
        // Indexed by family number; slot 0 stays unused.
        int sizes[5] = {};
        int previous = 1;
        for (const auto& p : blast.particles) {
            const int family = Explosion_Family(p);
            ASSERT_NE(family, 0);
            // Families may only stay the same or rise along the list, so each forms one unbroken
            // block.
            ASSERT_GE(family, previous) << "families out of order";
            previous = family;
            ++sizes[family];
        }
        // The sizes follow from the 500 asked for, in whole numbers: 500 / 3 = 166 and 500 / 6 =
        // 83. Family 4 varies with the dice, so it has bounds, tried over several seeds.
        EXPECT_EQ(sizes[1], 166);
        EXPECT_EQ(sizes[2], 83);
        EXPECT_EQ(sizes[3], 166);
        EXPECT_GE(sizes[4], 5);
        EXPECT_LE(sizes[4], 10);
    }
}

TEST(Bursts, ExplosionFamilyShapes)
{
    std::srand(9);
    Explosion blast(0, 0, 60);
    for (const auto& p : blast.particles) {
        switch (Explosion_Family(p)) {
        case 1:
            EXPECT_EQ(p.point_count, 3);
            EXPECT_GE(p.spacing, 5.0f);
            EXPECT_LE(p.spacing, 23.0f);
            EXPECT_GE(p.speed, 500.0f);
            break;
        case 2:
            EXPECT_EQ(p.point_count, 3);
            EXPECT_FLOAT_EQ(p.spacing, 20.0f);
            break;
        case 3:
            EXPECT_GE(p.point_count, 1);
            EXPECT_LE(p.point_count, 4);
            EXPECT_FLOAT_EQ(p.spacing, 40.0f);
            break;
        case 4:
            EXPECT_GE(p.point_count, 1);
            EXPECT_LE(p.point_count, 6);
            EXPECT_GE(p.lifetime, 500);
            break;
        default:
            ADD_FAILURE() << "particle of no family";
        }
    }
}

} // namespace
