// The walk every player shares: a step of any length ends where the same walk in 10 ms steps
// ends (on the target, or at the first wall or character before it), and the console lines of an
// ordinary frame's step stay as they were.
#include "game/walk.h"

#include "game/body.h"
#include "game/character_rules.h"
#include "game/collision.h"
#include "game/collision_world.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

namespace {

// A character's body at (x, y) in the world, for as long as it lives.
class Test_Walker : public Body {
public:
    Test_Walker(Collision_World& world, float x_, float y_) : world(world)
    {
        x = x_;
        y = y_;
        width = CHARACTER_WIDTH;
        height = CHARACTER_HEIGHT;
        Join(world.characters, *this);
    }
    Test_Walker(const Test_Walker&) = delete;
    ~Test_Walker() { Leave(world.characters, *this); }
    void Walk(int ms) { ::Walk(world, *this, ms); }

    Collision_World& world;
};

struct Spot {
    float x, y;
};

// A 40 x 20 map (1280 x 640 pixels), open but for the cells a case makes solid.
class Walking : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.assign(20, std::vector<Tile>(40));
    }
    void Solid_Column(int column)
    {
        for (auto& row : grid)
            row[size_t(column)].flags = TILE_SOLID;
    }
    // Where a walker from start to the target ends after ms in steps of step_ms.
    Spot Walk_From(Spot start, Spot target, int ms, int step_ms, std::optional<Spot> bystander = std::nullopt)
    {
        std::optional<Test_Walker> other;
        if (bystander)
            other.emplace(world, bystander->x, bystander->y);
        Test_Walker walker(world, start.x, start.y);
        EXPECT_TRUE(Order_Walk(walker, target.x, target.y));
        for (int walked = 0; walked < ms; walked += step_ms)
            walker.Walk(std::min(step_ms, ms - walked));
        return {walker.x, walker.y};
    }
    Tile_Grid grid;
    Collision_World world{&grid};
};

TEST_F(Walking, ALongStepEndsWhereTheWalkInTenMillisecondStepsEnds)
{
    struct Case {
        const char* what;
        Spot start, target; // the target is for the centre
        int wall_column;    // solid from top to bottom
        std::optional<Spot> bystander;
        std::optional<Spot> expected; // where it must end, where that is plain to see
    };
    const Case cases[] = {
        // The wall at 416 stands 306 px beyond the target.
        {"a target 100 px away, a wall beyond", {100, 300}, {209.5f, 318.5f}, 13, {}, Spot{200, 300}},
        {"a wall before the target", {100, 300}, {609.5f, 318.5f}, 10, {}, Spot{320 - 19 - 1, 300}},
        {"slanting into a wall", {100, 300}, {709.5f, 518.5f}, 12, {}, {}},
        {"slanting up to a target inside a wall", {100, 400}, {352.5f, 250.5f}, 11, {}, {}},
        {"a character before the target", {100, 300}, {609.5f, 318.5f}, 30, Spot{300, 300}, {}},
    };
    // A pause of a quarter second, of 30 s, and the first pass after 24.8 days of uptime.
    for (const int ms : {250, 30000, INT_MAX}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", a step of " + std::to_string(ms) + " ms");
            world.diagnostics = false;
            grid.assign(20, std::vector<Tile>(40));
            Solid_Column(c.wall_column);
            const Spot in_steps = Walk_From(c.start, c.target, std::min(ms, 30000), 10, c.bystander);
            const Spot at_once = Walk_From(c.start, c.target, ms, ms, c.bystander);
            world.diagnostics = true;
            EXPECT_FLOAT_EQ(at_once.x, in_steps.x);
            EXPECT_FLOAT_EQ(at_once.y, in_steps.y);
            if (c.expected && ms >= 30000) {
                EXPECT_NEAR(at_once.x, c.expected->x, 0.01f);
                EXPECT_NEAR(at_once.y, c.expected->y, 0.01f);
            }
        }
    }
}

TEST_F(Walking, AFramesStepIsOneSweepWithTheConsoleLinesItAlwaysHad)
{
    Solid_Column(4); // pixels 128..159
    struct Case {
        const char* what;
        float start_x, target_x;
        int ms;
        const char* console;
    };
    const Case cases[] = {
        {"16 ms into the wall", 108, 409.5f, 16,
         " detected collision while doing the step by step jump WITH WALL\n16 <--- DT\n10 <--- current timestep\n"},
        {"35 ms into the wall", 104, 409.5f, 35,
         " detected collision while doing the step by step jump WITH WALL\n35 <--- DT\n30 <--- current timestep\n"},
        {"a 16 ms step that arrives", 20, 33.5f, 16, ""},
        {"a 30 s step that arrives before the wall", 20, 70.5f, 30000, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Test_Walker walker(world, c.start_x, 300);
        ASSERT_TRUE(Order_Walk(walker, c.target_x, 318.5f));
        std::ostringstream console;
        std::streambuf* const was = std::cout.rdbuf(console.rdbuf());
        walker.Walk(c.ms);
        std::cout.rdbuf(was);
        EXPECT_EQ(console.str(), c.console);
    }
}

TEST_F(Walking, AnOrderOnTheCentreIsNoOrder)
{
    Test_Walker walker(world, 100, 300);
    EXPECT_FALSE(Order_Walk(walker, 109.5f, 318.5f));
    EXPECT_FALSE(::Walking(walker));
    ASSERT_TRUE(Order_Walk(walker, 109.5f, 418.5f));
    EXPECT_FLOAT_EQ(walker.vx, 0);
    EXPECT_FLOAT_EQ(walker.vy, WALK_SPEED);
    EXPECT_TRUE(::Walking(walker));
}

TEST(Whole_Milliseconds, TruncatesAndHoldsWhatAnIntHolds)
{
    struct Case {
        float seconds;
        int ms;
    };
    // 25 days of uptime: the first pass's step after such a run.
    const Case cases[] = {{0.0359f, 35}, {0.0f, 0}, {2160000.0f, INT_MAX}, {1e30f, INT_MAX}, {NAN, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Whole_Milliseconds(c.seconds), c.ms);
    }
}

} // namespace
