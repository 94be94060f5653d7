// Weapons and their projectiles: rates of fire, where shots start, how they fly, catch up for
// time on the wire and end.
#include "entities/bullet.h"
#include "entities/bullet_gun.h"
#include "entities/burst_gun.h"
#include "entities/explosion.h"
#include "entities/rocket.h"
#include "entities/rocket_launcher.h"
#include "entities/screen_shake.h"
#include "entities/spark_burst.h"
#include "tests/entities/arena.h"
#include "tests/support/test_window.h"
#include "world/character.h"
#include "game/collision.h"

#include <gmock/gmock.h>
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <functional>
#include <string>
#include <memory>
#include <set>
#include <vector>

namespace {

class Weapons_Test : public Windowed_Test {
protected:
    void SetUp() override
    {
        Windowed_Test::SetUp();
        arena = std::make_unique<Arena>(60, 40); // 1920 x 1280 pixels of open floor
        shooter.x = 100;
        shooter.y = 100;
        shooter.width = 19;
        shooter.height = 37;
    }
    void TearDown() override { arena.reset(); }

    // The World's objects of one layer that are of type T.
    template <typename T> std::vector<T*> In_Layer(int layer)
    {
        std::vector<T*> found;
        for (Game_Object* object : The_World.Layer(layer))
            if (auto* t = dynamic_cast<T*>(object))
                found.push_back(t);
        return found;
    }

    // Runs the World's foreground layer frame by frame for ms milliseconds.
    void Fly(uint32_t ms, uint32_t step = 10)
    {
        for (uint32_t t = 0; t < ms; t += step) {
            arena->Advance(step);
            The_World.Run_Frame();
        }
    }

    std::unique_ptr<Arena> arena;
    Character shooter;
};

TEST_F(Weapons_Test, HeldFireGivesOneShotPerIntervalOfEachWeapon)
{
    struct Case {
        const char* name;
        std::unique_ptr<Weapon> weapon;
        uint32_t interval;
        size_t projectiles_per_shot;
    };
    Case cases[] = {
        {"bullet gun", std::make_unique<Bullet_Gun>(), 900, 1},
        {"burst gun", std::make_unique<Burst_Gun>(), 300, 3},
        {"rocket launcher", std::make_unique<Rocket_Launcher>(), 1000, 1},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        The_World.Clear();
        std::vector<uint32_t> shot_times;
        // Fire every 50 ms for 3 s, as a held button does each frame.
        for (uint32_t t = 0; t <= 3000; t += 50) {
            const size_t before = The_World.Layer(1).size();
            c.weapon->Fire(shooter, 900, 110);
            const size_t made = The_World.Layer(1).size() - before;
            if (made != 0) {
                EXPECT_EQ(made, c.projectiles_per_shot);
                shot_times.push_back(t);
            }
            arena->clock.Advance(50);
        }
        ASSERT_GE(shot_times.size(), 2u);
        for (size_t i = 1; i < shot_times.size(); ++i)
            EXPECT_EQ(shot_times[i] - shot_times[i - 1], c.interval);
        // Made at this test's frame time: the first shot waits one interval.
        EXPECT_EQ(shot_times.front(), c.interval);
        arena->clock.Set(100000);
    }
}

TEST_F(Weapons_Test, EachWeaponKeepsItsOwnTimer)
{
    Bullet_Gun gun;
    Burst_Gun burst;
    arena->Advance(1000);
    gun.Fire(shooter, 900, 110);
    ASSERT_EQ(The_World.Layer(1).size(), 1u);
    arena->Advance(300);
    gun.Fire(shooter, 900, 110);
    EXPECT_EQ(The_World.Layer(1).size(), 1u) << "the gun fired again after 300 ms";
    burst.Fire(shooter, 900, 110);
    EXPECT_EQ(The_World.Layer(1).size(), 4u) << "switching to the burst gun fires at once";
    arena->Advance(299);
    burst.Fire(shooter, 900, 110);
    EXPECT_EQ(The_World.Layer(1).size(), 4u);
    arena->Advance(1);
    burst.Fire(shooter, 900, 110);
    EXPECT_EQ(The_World.Layer(1).size(), 7u);
}

TEST_F(Weapons_Test, ShotsLeaveFromTheSpawnPointAndNeverAtIt)
{
    Bullet_Gun gun;
    arena->Advance(1000);
    gun.Fire(shooter, 105, 110); // exactly on the spawn point
    EXPECT_TRUE(The_World.Layer(1).empty());
    gun.Fire(shooter, 105.00005f, 110); // within 0.0001 of it
    EXPECT_TRUE(The_World.Layer(1).empty());
    gun.Fire(shooter, 500, 110); // the refused shots did not start the wait
    const auto bullets = In_Layer<Bullet>(1);
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_FLOAT_EQ(bullets[0]->x, 105);
    EXPECT_FLOAT_EQ(bullets[0]->y, 110);
    EXPECT_FLOAT_EQ(bullets[0]->vx, 1000);
    EXPECT_FLOAT_EQ(bullets[0]->vy, 0);
    EXPECT_EQ(bullets[0]->owner, &shooter);
}

TEST_F(Weapons_Test, ABurstFliesAsAColumnTwentyPixelsApart)
{
    Character& who = shooter;
    const auto burst = Burst_Gun().Make_Shot(who, 100, 100, 400, 500, 0);
    ASSERT_EQ(burst.size(), 3u);
    const float expected[3][2] = {{100, 100}, {112, 116}, {124, 132}};
    for (size_t i = 0; i < 3; ++i) {
        auto* b = dynamic_cast<Bullet*>(burst[i]);
        ASSERT_NE(b, nullptr);
        EXPECT_NEAR(b->x, expected[i][0], 1e-3);
        EXPECT_NEAR(b->y, expected[i][1], 1e-3);
        EXPECT_NEAR(b->vx, 600, 1e-3);
        EXPECT_NEAR(b->vy, 800, 1e-3);
        delete burst[i];
    }
}

// Every shot that arrives makes a bullet, and the room of ended ones is used again: a new bullet
// may take the place of one that ended, never of one still in flight.
TEST_F(Weapons_Test, NewBulletsTakeTheRoomOfEndedOnesNeverOfOnesInFlight)
{
    arena->Make_Solid(10, 3); // x 320..351, y 96..127: across the way of the shots at y 100
    std::vector<Bullet*> walled, open;
    for (int i = 0; i < 4; ++i) {
        auto* into_wall = new Bullet(300, 100, 900, 100, &shooter, 0);
        auto* on = new Bullet(300, 600, 900, 600, &shooter, 0);
        The_World.Register(into_wall, 1);
        The_World.Register(on, 1);
        walled.push_back(into_wall);
        open.push_back(on);
    }
    Fly(50);
    ASSERT_EQ(In_Layer<Spark_Burst>(1).size(), 4u) << "the shots at the wall did not end there";
    std::vector<Bullet*> bullets = In_Layer<Bullet>(1);
    ASSERT_EQ(bullets, open);

    std::vector<Bullet*> fresh;
    for (int i = 0; i < 4; ++i) {
        auto* bullet = new Bullet(100, 900, 900, 900, &shooter, 0);
        The_World.Register(bullet, 1);
        fresh.push_back(bullet);
    }
    bullets = In_Layer<Bullet>(1);
    ASSERT_EQ(bullets.size(), 8u);
    const std::set<Bullet*> distinct(bullets.begin(), bullets.end());
    EXPECT_EQ(distinct.size(), 8u) << "two bullets in one place";
    for (const Bullet* in_flight : open) {
        EXPECT_FLOAT_EQ(in_flight->x, 350);
        EXPECT_FLOAT_EQ(in_flight->y, 600);
        EXPECT_FLOAT_EQ(in_flight->start_x, 300);
    }
#ifndef ZORVA_FREE_BLOCKS_USE_HEAP
    for (const Bullet* made : fresh)
        EXPECT_NE(std::find(walled.begin(), walled.end(), made), walled.end()) << "made on the heap again";
#endif
    Fly(10);
    for (const Bullet* in_flight : open)
        EXPECT_FLOAT_EQ(in_flight->x, 360);
    for (const Bullet* made : fresh) {
        EXPECT_FLOAT_EQ(made->x, 110);
        EXPECT_FLOAT_EQ(made->y, 900);
    }
}

using Weapons_Death_Test = Weapons_Test;

TEST_F(Weapons_Death_Test, AShotAimedAtItsOwnStartIsFatalForEveryKind)
{
    Share_Working_Directory_With_Death_Tests();
    const std::string message = "TRYING TO DIVIDE BY ZERO INSIDE ROCKET::ROCKET(). THE DIFFERENCE "
                                "BETWEEN TARGET AND SHOOTER IS ZERO. THIS SHOULD NEVER HAPPEN!!\n\n";
    // Each child opens the log afresh, so the log is read after each one.
    const auto aborted = ::testing::KilledBySignal(SIGABRT);
    EXPECT_EXIT(Bullet(50, 60, 50, 60, &shooter, 0), aborted, "");
    EXPECT_THAT(Read_Log_File(), ::testing::HasSubstr(message)) << "bullet";
    EXPECT_EXIT(Rocket(50, 60, 50, 60, &shooter, 0), aborted, "");
    EXPECT_THAT(Read_Log_File(), ::testing::HasSubstr(message)) << "rocket";
    // A burst from a message aimed at its spawn point: no bullets with undefined velocities.
    EXPECT_EXIT(Burst_Gun().Make_Shot(shooter, 50, 60, 50, 60, 0), aborted, "");
    EXPECT_THAT(Read_Log_File(), ::testing::HasSubstr(message)) << "burst";
}

TEST_F(Weapons_Test, RocketsPointAlongTheirFlight)
{
    struct Case {
        float aim_x, aim_y;
        float angle;
    };
    const Case cases[] = {
        {600, 300, 0.0f},       // right
        {100, 300, 179.9087f},  // left: the half turn is 3.14, not pi
        {300, 600, 90.0f},      // straight down
        {300, 0, -90.0f},       // straight up
        {400, 400, 45.0f},      // down and right
        {200, 200, 224.9087f},  // up and left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aim_x << ", " << c.aim_y);
        Rocket rocket(300, 300, c.aim_x, c.aim_y, &shooter, 0);
        EXPECT_NEAR(rocket.angle, c.angle, 0.001f);
        EXPECT_NEAR(std::hypot(rocket.vx, rocket.vy), 450.0f, 0.01f);
    }
}

TEST_F(Weapons_Test, ARocketsAddedGlowLeavesTheBlendAsEverythingElseUsesIt)
{
    Rocket rocket(300, 300, 600, 300, &shooter, 0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    rocket.Draw();
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA) << "what is drawn after a rocket would glow too";
}

TEST_F(Weapons_Test, AShotFromTheWireStartsAsFarAlongAsItFlewMeanwhile)
{
    const uint32_t sent = arena->clock.Now() - 100;
    Bullet bullet(200, 300, 900, 300, &shooter, sent);
    EXPECT_NEAR(bullet.x, 300, 1e-3);
    EXPECT_FLOAT_EQ(bullet.start_x, 200) << "the range counts from where it was fired";
    Rocket rocket(200, 300, 200, 900, &shooter, sent);
    EXPECT_NEAR(rocket.y, 345, 1e-3);
    Bullet burst_bullet(&shooter, 200, 300, 0, -1000, sent);
    EXPECT_NEAR(burst_bullet.y, 200, 1e-3);

    // A stamp from the future, or from now, gives no head start.
    Bullet early(200, 300, 900, 300, &shooter, arena->clock.Now() + 50);
    EXPECT_FLOAT_EQ(early.x, 200);
    Bullet now(200, 300, 900, 300, &shooter, arena->clock.Now());
    EXPECT_FLOAT_EQ(now.x, 200);
}

TEST_F(Weapons_Test, TheCatchUpStopsAtAWallOrAtACharacter)
{
    arena->Make_Solid(8, 9); // pixels 256..287 across, row 9 = 288..319
    Bullet walled(200, 300, 900, 300, &shooter, arena->clock.Now() - 100);
    EXPECT_LT(walled.x, 270) << "flew through the wall";
    EXPECT_FALSE(walled.hit);

    Character victim;
    victim.x = 240;
    victim.y = 280;
    victim.width = 19;
    victim.height = 37;
    Local_Character = &victim; // the shot is on the local player's map
    Bullet hitting(200, 500, 900, 500, &shooter, 0);
    Bullet stopped(200, 300, 900, 300, &shooter, arena->clock.Now() - 100);
    EXPECT_TRUE(stopped.hit);
    EXPECT_LT(stopped.x, 256);
    Local_Character = nullptr;
}

TEST_F(Weapons_Test, ABulletEndsSilentlyAfterItsRange)
{
    The_World.Register(new Bullet(100, 600, 1800, 600, &shooter, 0), 1);
    Fly(990);
    ASSERT_EQ(In_Layer<Bullet>(1).size(), 1u);
    Fly(20);
    EXPECT_TRUE(In_Layer<Bullet>(1).empty());
    EXPECT_TRUE(In_Layer<Spark_Burst>(1).empty());
}

TEST_F(Weapons_Test, ARocketFliesOnUntilAWall)
{
    arena->Make_Solid(55, 20);
    The_World.Register(new Rocket(100, 650, 1800, 650, &shooter, 0), 1);
    Fly(3000, 20); // 1350 px: far, but no wall yet
    ASSERT_EQ(In_Layer<Rocket>(1).size(), 1u);
    Fly(800, 20); // x reaches 1760 = column 55
    EXPECT_TRUE(In_Layer<Rocket>(1).empty());
    EXPECT_EQ(In_Layer<Explosion>(1).size(), 1u);
    EXPECT_EQ(In_Layer<Screen_Shake>(0).size(), 1u);
}

TEST_F(Weapons_Test, LeavingTheMapEndsAsAtAWall)
{
    Camera_X = 0;
    Camera_Y = 200;
    The_World.Register(new Bullet(1900, 300, 2500, 300, &shooter, 0), 1); // 20 px from the edge
    Fly(20);
    EXPECT_TRUE(In_Layer<Bullet>(1).empty());
    const auto sparks = In_Layer<Spark_Burst>(1);
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_EQ(sparks[0]->particles.size(), 10u);
    ASSERT_FALSE(sparks[0]->particles.empty());
    // Effects live in screen space: where the wall was hit, minus the camera at that moment.
    EXPECT_EQ(sparks[0]->particles.front().origin_x, 1920);
    EXPECT_EQ(sparks[0]->particles.front().origin_y, 100);

    The_World.Register(new Rocket(300, 20, 300, -500, &shooter, 0), 1); // 20 px below the top
    Fly(200);
    EXPECT_TRUE(In_Layer<Rocket>(1).empty());
    const auto blasts = In_Layer<Explosion>(1);
    ASSERT_EQ(blasts.size(), 1u);
    // Row -1 begins where the truncated top reaches -32: the rocket was 32..37 px above the map.
    EXPECT_LE(blasts[0]->particles.front().origin_y, -32 - 200);
    EXPECT_GE(blasts[0]->particles.front().origin_y, -37 - 200);
}

// A shot that would never reach its range ends at its first update, with no sparks or blast and
// without replaying its time on the wire: an aim too far off to measure gives no speed, a
// velocity or a start that is not a number none that flies.
TEST_F(Weapons_Test, AShotWithNoSpeedOrNoStartEndsAtOnce)
{
    const float huge = 1e20f, inf = INFINITY, nan = NAN;
    const uint32_t sent = arena->clock.Now() - 100;
    const struct {
        const char* what;
        std::function<Projectile*()> make;
    } cases[] = {
        {"bullet aimed at (1e20, 1e20)", [&] { return new Bullet(100, 100, huge, huge, &shooter, sent); }},
        {"rocket aimed at (1e20, 1e20)", [&] { return new Rocket(100, 100, huge, huge, &shooter, sent); }},
        {"bullet aimed at infinity", [&] { return new Bullet(100, 100, inf, 100, &shooter, sent); }},
        {"bullet with no velocity", [&] { return new Bullet(&shooter, 100, 100, 0, 0, sent); }},
        {"bullet with a NaN velocity", [&] { return new Bullet(&shooter, 100, 100, nan, 1000, sent); }},
        {"bullet with an infinite velocity", [&] { return new Bullet(&shooter, 100, 100, inf, 0, sent); }},
        {"bullet from a NaN start", [&] { return new Bullet(nan, 100, 900, 100, &shooter, sent); }},
        {"rocket from an infinite start", [&] { return new Rocket(100, -inf, 100, 900, &shooter, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        The_World.Register(c.make(), 1);
        Fly(10);
        EXPECT_TRUE(The_World.Layer(1).empty());
        EXPECT_TRUE(Projectiles.empty());
        EXPECT_TRUE(The_World.Layer(0).empty()) << "no shake";
    }
}

TEST_F(Weapons_Test, ASecondRocketImpactDuringAShakeAddsParticlesButNoShake)
{
    Rocket first(300, 300, 600, 300, &shooter, 0);
    Rocket second(300, 300, 600, 300, &shooter, 0);
    first.Hit_Wall();
    The_World.Run_Frame();
    second.Hit_Wall();
    The_World.Run_Frame();
    EXPECT_EQ(In_Layer<Explosion>(1).size(), 2u);
    EXPECT_EQ(In_Layer<Screen_Shake>(0).size(), 1u) << "the second shake should have ended at once";
    EXPECT_TRUE(Screen_Shake::Running());
}

TEST_F(Weapons_Test, ABulletNeverHitsItsShooter)
{
    Local_Character = &shooter;
    // Fired from inside the shooter's own rectangle.
    The_World.Register(new Bullet(105, 110, 105, 900, &shooter, 0), 1);
    Hit_Projectiles();
    Fly(10);
    ASSERT_EQ(In_Layer<Bullet>(1).size(), 1u);
    EXPECT_FALSE(In_Layer<Bullet>(1).front()->hit);

    // Another character's bullet that reaches the local player just ends, with no sparks.
    Character other;
    other.x = 500;
    other.y = 100;
    other.width = 19;
    other.height = 37;
    The_World.Register(new Bullet(&other, 300, 120, -1000, 0, 0), 1);
    Fly(200);
    EXPECT_EQ(In_Layer<Bullet>(1).size(), 1u) << "only the shooter's own bullet flies on";
    EXPECT_TRUE(In_Layer<Spark_Burst>(1).empty());
    Local_Character = nullptr;
}

TEST_F(Weapons_Test, ARocketMarkedByTheHitTestEndsAtItsNextUpdate)
{
    Character target;
    target.x = 400;
    target.y = 290;
    target.width = 19;
    target.height = 37;
    Local_Character = &target;
    The_World.Register(new Rocket(300, 300, 900, 300, &shooter, 0), 1);
    for (int frame = 0; frame < 40 && !In_Layer<Rocket>(1).empty(); ++frame) {
        arena->Advance(10);
        The_World.Run_Frame();
        Hit_Projectiles();
    }
    EXPECT_TRUE(In_Layer<Rocket>(1).empty());
    EXPECT_TRUE(In_Layer<Explosion>(1).empty()) << "a hit is not a wall";
    Local_Character = nullptr;
}

} // namespace
