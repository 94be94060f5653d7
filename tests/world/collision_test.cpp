#include "core/frame_time.h"
#include "world/camera.h"
#include "world/character.h"
#include "game/collision.h"
#include "world/collision_grid.h"
#include "game/collision_world.h"
#include "world/projectile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A character with a standing walk order, so that a stop (a wall, a bump) shows.
class Test_Character : public Character {
public:
    Test_Character(float x_, float y_, float vx_ = 0, float vy_ = 0, uint8_t map = 0)
        : Test_Character(The_Collision_World, x_, y_, vx_, vy_, map)
    {
    }
    Test_Character(Collision_World& world, float x_, float y_, float vx_ = 0, float vy_ = 0, uint8_t map = 0)
        : Character(world)
    {
        x = x_;
        y = y_;
        width = 19;
        height = 37;
        vx = vx_;
        vy = vy_;
        map_id = map;
        move_target_x = move_target_y = 5000;
    }
    bool Stopped() const { return !Walking() && vx == 0 && vy == 0; }
};

// What the sweep wrote on the console.
template <typename Sweep> std::string Console_Of(Sweep sweep)
{
    std::ostringstream console;
    std::streambuf* const was = std::cout.rdbuf(console.rdbuf());
    sweep();
    std::cout.rdbuf(was);
    return console.str();
}

class Test_Projectile : public Projectile {
public:
    Test_Projectile(float x_, float y_, Character* shooter) : Test_Projectile(The_Collision_World, x_, y_, shooter) {}
    Test_Projectile(Collision_World& world, float x_, float y_, Character* shooter) : Projectile(world)
    {
        x = x_;
        y = y_;
        width = 5;
        height = 5;
        owner = shooter;
    }
    bool Update() override { return true; }
    void Draw() override {}
    void Hit_Wall() override {}
    void Hit_Character() override { ++hits; }
    int hits = 0;
};

// A 20 x 20 map, open except for the cells the test makes solid.
class Collision : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.assign(20, std::vector<Tile>(20));
        Set_Collision_Grid(&grid);
    }
    void TearDown() override
    {
        Set_Collision_Grid(nullptr);
        Local_Character = nullptr;
    }
    void Solid_Column(int column)
    {
        for (auto& row : grid)
            row[size_t(column)].flags = TILE_SOLID;
    }
    void Solid_Row(int row)
    {
        for (auto& tile : grid[size_t(row)])
            tile.flags = TILE_SOLID;
    }
    Tile_Grid grid;
};

TEST_F(Collision, Sweep_Stops_At_The_First_Step_Reaching_The_Wall)
{
    Solid_Column(4); // pixels 128..159
    Test_Character c(100, 100, 200, 0);
    // Its right edge tested at 121, 123, ... reaches the wall at 129, the fifth step.
    EXPECT_EQ(Console_Of([&] { EXPECT_TRUE(Sweep_Move(c.World(), c, 100, 200, 0)); }),
              " detected collision while doing the step by step jump WITH WALL\n100 <--- DT\n50 <--- current timestep\n");
    EXPECT_FLOAT_EQ(c.x, 4 * 32 - 19 - 1);
    EXPECT_FLOAT_EQ(c.y, 100);
    EXPECT_TRUE(c.Stopped());
}

TEST_F(Collision, Sweep_Tests_Every_Full_Step_Then_Moves_The_Whole_Duration)
{
    const struct {
        int ms;
        size_t tests;
    } cases[] = {{35, 3}, {10, 1}, {5, 1}, {0, 1}, {20, 1}, {21, 2}, {100, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        {
            Test_Character walker(100, 100, 200, 0);
            EXPECT_FALSE(Sweep_Move(walker.World(), walker, c.ms, 200, 0));
            EXPECT_FLOAT_EQ(walker.x, 100 + 0.2f * float(c.ms));
            EXPECT_FALSE(walker.Stopped());
        }

        // A wall that only the last tested step reaches (its right edge one pixel into column 4)
        // stops it there.
        grid.assign(20, std::vector<Tile>(20));
        Solid_Column(4);
        const float last_step_px = 0.2f * float(10 * c.tests);
        Test_Character stopped(128 - 19 - last_step_px + 1, 100, 200, 0);
        EXPECT_EQ(Console_Of([&] { EXPECT_TRUE(Sweep_Move(stopped.World(), stopped, c.ms, 200, 0)); }),
                  " detected collision while doing the step by step jump WITH WALL\n" + std::to_string(c.ms) +
                      " <--- DT\n" + std::to_string(10 * c.tests) + " <--- current timestep\n");
        grid.assign(20, std::vector<Tile>(20));
    }
}

TEST_F(Collision, Sweep_Seconds_Truncates_To_Whole_Milliseconds)
{
    Test_Character c(100, 100, 200, 0);
    EXPECT_FALSE(Sweep_Move_Seconds(c.World(), c, 0.0359f, 200, 0));
    EXPECT_FLOAT_EQ(c.x, 107); // 35 ms at 200 px/s
}

TEST_F(Collision, Left_Wall_Ends_One_Pixel_Further_With_The_Sweep)
{
    Solid_Column(2); // pixels 64..95
    Time_Step = 0.1f;
    {
        Test_Character moved(110, 100, -200, 0);
        moved.Move(Time_Step);
        EXPECT_FLOAT_EQ(moved.x, 3 * 32);
    }
    Test_Character swept(110, 100, -200, 0);
    EXPECT_TRUE(Sweep_Move(swept.World(), swept, 100, -200, 0));
    EXPECT_FLOAT_EQ(swept.x, 2 * 32 + 33);
}

TEST_F(Collision, Move_Against_Each_Side)
{
    Solid_Column(2);  // x 64..95
    Solid_Column(10); // x 320..351
    Solid_Row(2);     // y 64..95
    Solid_Row(10);    // y 320..351
    Time_Step = 0.1f;
    const struct {
        const char* what;
        float x, y, vx, vy;
        float end_x, end_y;
    } cases[] = {
        {"right into a wall", 280, 200, 200, 0, 320 - 19 - 1, 200},
        {"left into a wall", 110, 200, -200, 0, 96, 200},
        {"up into a wall", 200, 90, 0, -200, 200, 2 * 32 + 12},
        {"down into a wall", 200, 270, 0, 200, 200, 320 - 37 - 1},
        {"free diagonal", 150, 150, 100, 50, 160, 155},
        {"still", 150, 150, 0, 0, 150, 150},
        {"head over a wall row", 200, 80, 0, -10, 200, 79}, // the top 20 pixels never touch tiles
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Test_Character walker(c.x, c.y, c.vx, c.vy);
        walker.Move(Time_Step);
        EXPECT_FLOAT_EQ(walker.x, c.end_x);
        EXPECT_FLOAT_EQ(walker.y, c.end_y);
        EXPECT_FALSE(walker.Stopped()); // Move never stops a walk
    }
}

TEST_F(Collision, Still_Character_Returns_After_The_First_Step)
{
    {
        Test_Character still(100, 100);
        EXPECT_TRUE(Sweep_Move(still.World(), still, 100, 0, 0));
        EXPECT_FLOAT_EQ(still.x, 100);
        EXPECT_FLOAT_EQ(still.y, 100);
    }

    // Its own velocity decides, not the arguments: it stays at the 10 ms step position, even where
    // that step reaches a wall (x 96..127).
    Solid_Column(3);
    Test_Character pushed(100, 100);
    EXPECT_EQ(Console_Of([&] { EXPECT_TRUE(Sweep_Move(pushed.World(), pushed, 100, 200, 100)); }), "");
    EXPECT_FLOAT_EQ(pushed.x, 102);
    EXPECT_FLOAT_EQ(pushed.y, 101);
}

TEST_F(Collision, Sweep_Stops_At_The_Map_Border)
{
    Test_Character c(10, 100, -200, 0);
    EXPECT_TRUE(Sweep_Move(c.World(), c, 1000, -200, 0));
    EXPECT_FLOAT_EQ(c.x, -1 * 32 + 33);
    Test_Character d(600, 20, 0, -200);
    EXPECT_TRUE(Sweep_Move(d.World(), d, 1000, 0, -200));
    EXPECT_FLOAT_EQ(d.y, -1 * 32 + 13);
}

TEST_F(Collision, Sweep_Stops_At_Characters_Of_The_Movers_Own_Map)
{
    Test_Character local(0, 0, 0, 0, 0);
    Local_Character = &local;
    Test_Character other_map(140, 100, 0, 0, 3); // not on the local player's map: still counts
    Test_Character mover(100, 100, 200, 0, 3);
    EXPECT_TRUE(Sweep_Move(mover.World(), mover, 500, 200, 0));
    EXPECT_FALSE(Bodies_Overlap(mover, other_map));
    EXPECT_LT(mover.x, 140);

    Test_Character elsewhere(100, 100, 200, 0, 4);
    EXPECT_FALSE(Sweep_Move(elsewhere.World(), elsewhere, 500, 200, 0));
    EXPECT_FLOAT_EQ(elsewhere.x, 200);
}

// A sweep tests 10, 20, ... ms in while more than a step is left: a character that only the last of
// those steps touches stops it, one just past that step does not. At 1000 px/s a step is 10 px, so
// a character standing at 110 + last is touched by the last step alone.
TEST_F(Collision, Sweep_Stops_At_A_Character_Only_Its_Last_Step_Reaches)
{
    const struct {
        int ms, last_step;
    } cases[] = {{5, 10}, {20, 10}, {21, 20}, {30, 20}, {31, 30}, {95, 90}, {100, 90}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.ms << " ms");
        {
            Test_Character reached(float(110 + k.last_step), 100);
            Test_Character mover(100, 100, 1000, 0);
            EXPECT_TRUE(Sweep_Move(mover.World(), mover, k.ms, 1000, 0));
            EXPECT_TRUE(mover.Stopped()) << "pushed apart";
        }
        Test_Character beyond(float(120 + k.last_step), 100);
        Test_Character mover(100, 100, 1000, 0);
        EXPECT_FALSE(Sweep_Move(mover.World(), mover, k.ms, 1000, 0));
        EXPECT_FLOAT_EQ(mover.x, float(100 + k.ms));
    }
}

TEST_F(Collision, Bodies_Overlap_Uses_The_Lower_Body_Box)
{
    Test_Character a(100, 100);
    const struct {
        const char* what;
        float x, y;
        bool overlap;
    } cases[] = {
        {"same place", 100, 100, true},
        {"right edge meets left body edge", 100 + 19 - 5, 100, true},
        {"one pixel right of that", 100 + 19 - 5 + 1, 100, false},
        {"left edge meets", 100 - 19 + 5, 100, true},
        {"below, touching", 100, 100 + 37 - 25, true},
        {"below, apart", 100, 100 + 37 - 25 + 1, false},
        {"above, only heads overlap", 100, 100 - 13, false},
        {"fractions truncate", 113.9f, 100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Test_Character b(c.x, c.y);
        EXPECT_EQ(Bodies_Overlap(a, b), c.overlap);
        EXPECT_EQ(Bodies_Overlap(b, a), c.overlap);
    }
}

TEST_F(Collision, Push_Apart_Separates_Along_The_Smaller_Overlap)
{
    const struct {
        const char* what;
        float ax, ay, bx, by;
        float avx, bvx; // which one moves
        float end_ax, end_ay, end_bx, end_by;
    } cases[] = {
        // a left of b by 4 pixels of overlap horizontally (14 - 4 = 10), vertically 12 - 2 = 10:
        // horizontal 4 < vertical 10, so b (moving, a still) goes right by 4 + 1.
        {"horizontal, right one moving", 100, 100, 110, 102, 0, 50, 100, 100, 115, 102},
        {"horizontal, left one moving", 100, 100, 110, 102, 50, 0, 95, 100, 110, 102},
        {"horizontal, both moving", 100, 100, 110, 102, 50, 50, 97, 100, 112, 102},
        // More horizontal overlap (14) than vertical (2): separated vertically.
        {"vertical, both still", 100, 100, 100, 110, 0, 0, 100, 98, 100, 111},
        {"vertical, lower one moving", 100, 100, 100, 110, 0, 50, 100, 100, 100, 113},
        // Equal overlaps (both 10) go vertically too.
        {"equal overlaps", 100, 100, 104, 102, 0, 50, 100, 100, 104, 113},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Test_Character a(c.ax, c.ay, c.avx, 0), b(c.bx, c.by, c.bvx, 0);
        ASSERT_TRUE(Bodies_Overlap(a, b));
        Push_Apart(a, b);
        EXPECT_FLOAT_EQ(a.x, c.end_ax);
        EXPECT_FLOAT_EQ(a.y, c.end_ay);
        EXPECT_FLOAT_EQ(b.x, c.end_bx);
        EXPECT_FLOAT_EQ(b.y, c.end_by);
        EXPECT_TRUE(a.Stopped());
        EXPECT_TRUE(b.Stopped());
    }
}

TEST_F(Collision, Boxes_Overlap_Counts_Touching_Edges)
{
    Test_Character c(100, 100); // 100..119 x 100..137
    const struct {
        float x, y;
        bool overlap;
    } cases[] = {{119, 137, true}, {119.5f, 120, false}, {95, 95, true}, {94.5f, 120, false}, {110, 137.5f, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.x << ", " << k.y);
        Test_Projectile p(k.x, k.y, nullptr);
        EXPECT_EQ(Boxes_Overlap(c, p), k.overlap);
        EXPECT_EQ(Boxes_Overlap(p, c), k.overlap);
    }
}

TEST_F(Collision, Hit_Projectiles_Spares_The_Owner_And_Other_Maps)
{
    Test_Character shooter(100, 100, 0, 0, 1);
    Local_Character = &shooter;
    Test_Character target(300, 100, 0, 0, 1);
    Test_Character elsewhere(500, 100, 0, 0, 2);

    Test_Projectile on_shooter(105, 110, &shooter);
    Test_Projectile on_target(305, 110, &shooter);
    Test_Projectile on_elsewhere(505, 110, &target);
    Test_Projectile on_nobody(700, 110, &target);
    Hit_Projectiles();
    EXPECT_FALSE(on_shooter.hit);
    EXPECT_EQ(on_shooter.hits, 0);
    EXPECT_TRUE(on_target.hit);
    EXPECT_EQ(on_target.hits, 1);
    EXPECT_FALSE(on_elsewhere.hit);
    EXPECT_FALSE(on_nobody.hit);

    // A shot of the target's own touching the shooter and the target: only the shooter marks it.
    Test_Projectile between(115, 110, &target);
    Hit_Projectiles();
    EXPECT_EQ(between.hits, 1);

    Local_Character = nullptr; // no local player: nothing is tested
    Test_Projectile unseen(305, 110, &shooter);
    Hit_Projectiles();
    EXPECT_FALSE(unseen.hit);
}

// The hit test looks only at the shots near each character: it must still hit every shot the plain
// test of every character against every shot hits, as often, in the same order. Shots straddle
// cell edges, lie at negative and far coordinates, have no finite rectangle, a negative size or a
// size of many cells, and spread so wide that the cells must grow.
TEST_F(Collision, Hit_Projectiles_Hits_What_Every_Character_Against_Every_Shot_Hits)
{
    std::vector<int> hit_order;
    class Logged_Shot : public Test_Projectile {
    public:
        Logged_Shot(float x_, float y_, Character* shooter, int id_, std::vector<int>& log_)
            : Test_Projectile(x_, y_, shooter), id(id_), log(log_)
        {
        }
        void Hit_Character() override { log.push_back(id); }
        int id;
        std::vector<int>& log;
    };
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    for (const float spread : {600.0f, 5000.0f, 3.0e6f}) {
        SCOPED_TRACE(testing::Message() << "spread " << spread);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> where(-spread / 3, spread);
        std::vector<std::unique_ptr<Test_Character>> characters;
        for (int i = 0; i < 40; ++i)
            characters.push_back(std::make_unique<Test_Character>(where(random), where(random), 0, 0, uint8_t(i % 5 == 0)));
        // Bodies on cell edges and a body that is not finite.
        characters.push_back(std::make_unique<Test_Character>(64 - 19, 128 - 37));
        characters.push_back(std::make_unique<Test_Character>(-64, -37));
        characters.push_back(std::make_unique<Test_Character>(nan, 100));
        std::vector<std::unique_ptr<Logged_Shot>> shots;
        const auto shoot = [&](float x, float y, float width, float height, Character* owner) {
            shots.push_back(std::make_unique<Logged_Shot>(x, y, owner, int(shots.size()), hit_order));
            shots.back()->width = width;
            shots.back()->height = height;
        };
        for (int i = 0; i < 400; ++i) // most near the characters, so that there are hits
            shoot(characters[size_t(i) % 40]->x + where(random) / spread * 30, characters[size_t(i) % 40]->y + 20,
                  5, 5, i % 7 == 0 ? characters[size_t(i) % 40].get() : nullptr);
        for (int i = 0; i < 200; ++i)
            shoot(where(random), where(random), 5, 5, nullptr);
        shoot(64, 128, 5, 5, nullptr); // touching the edge body's corner
        shoot(-69, 0, 5, 5, nullptr);  // its right edge on the other's left
        shoot(nan, 0, 5, 5, nullptr);
        shoot(0, inf, 5, 5, nullptr);
        shoot(1e30f, 1e30f, 5, 5, nullptr);
        shoot(200, 200, -150, -150, nullptr);
        shoot(-spread, -spread, 2 * spread, 10, nullptr);
        Local_Character = characters[1].get();

        std::vector<int> expected;
        for (const Body* c : The_Collision_World.characters)
            if (c->map_id == 0)
                for (size_t i = 0; i < shots.size(); ++i)
                    if (shots[i]->owner != c && Boxes_Overlap(*c, *shots[i]))
                        expected.push_back(int(i));
        ASSERT_GT(expected.size(), 100u);
        hit_order.clear();
        Hit_Projectiles();
        EXPECT_EQ(hit_order, expected);
        Local_Character = nullptr;
    }
}

TEST_F(Collision, Sweep_Projectile_Stops_At_Walls_And_Other_Characters_Of_The_Local_Map)
{
    Solid_Column(10); // x 320..351
    Test_Character shooter(100, 100, 0, 0, 0);
    Local_Character = &shooter;
    Test_Character target(200, 100, 0, 0, 0);
    Test_Character elsewhere(150, 100, 0, 0, 1);

    // From inside the shooter, through the character on another map, into the target.
    Test_Projectile shot(105, 110, &shooter);
    EXPECT_TRUE(Sweep_Projectile(shot.World(), shot, 500, 1000, 0, Local_Character->map_id, &Projectile::Hit_Character_Of));
    EXPECT_TRUE(shot.hit);
    EXPECT_EQ(shot.hits, 1);
    EXPECT_GE(shot.x + shot.width, 200);
    EXPECT_LE(shot.x, 200);

    // Past everyone into the wall: stays at the step that reached it.
    Test_Projectile high(105, 20, &shooter);
    EXPECT_TRUE(Sweep_Projectile(high.World(), high, 500, 1000, 0, Local_Character->map_id, &Projectile::Hit_Character_Of));
    EXPECT_FALSE(high.hit);
    EXPECT_FLOAT_EQ(high.x, 325);

    // Short flight, nothing in the way: moved the whole duration.
    Test_Projectile free_flight(105, 20, &shooter);
    EXPECT_FALSE(Sweep_Projectile(free_flight.World(), free_flight, 35, 1000, 0, Local_Character->map_id, &Projectile::Hit_Character_Of));
    EXPECT_FLOAT_EQ(free_flight.x, 140);

    // Explicit map: the character on map 1 is hit, the shooter is never.
    Test_Projectile on_map_1(105, 110, &shooter);
    shooter.map_id = 1;
    EXPECT_TRUE(Sweep_Projectile(on_map_1.World(), on_map_1, 500, 1000, 0, 1, &Projectile::Hit_Character_Of));
    EXPECT_TRUE(on_map_1.hit);
    EXPECT_LT(on_map_1.x, 200);
}

TEST_F(Collision, A_World_Collides_With_Its_Own_Grid_And_Bodies_Only)
{
    // Two maps as a server keeps them, or two bots of one process: each its own world.
    Tile_Grid open(20, std::vector<Tile>(20));
    Tile_Grid walled = open;
    for (auto& row : walled)
        row[10].flags = TILE_SOLID; // x 320..351
    Collision_World here(&open), there(&walled);

    Test_Character walker(here, 100, 100, 200, 0);
    Test_Character in_the_way_there(there, 150, 100);
    Test_Character in_the_way_here(here, 300, 300);
    EXPECT_FALSE(Sweep_Move(walker.World(), walker, 1000, 200, 0)) << "neither the other world's wall nor its body stops it";
    EXPECT_FLOAT_EQ(walker.x, 300);
    EXPECT_FLOAT_EQ(in_the_way_there.x, 150) << "and nobody was pushed there";

    Test_Character shooter(here, 100, 300);
    Test_Projectile shot(here, 105, 310, &shooter);
    EXPECT_TRUE(Sweep_Projectile(shot.World(), shot, 500, 1000, 0, 0, &Projectile::Hit_Character_Of)) << "the body of its own world is hit";
    EXPECT_GE(shot.x + shot.width, 300);
    Test_Projectile beside_there(there, 150, 110, nullptr);
    Hit_Projectiles(here, 0, &Projectile::Hit_Character_Of);
    EXPECT_FALSE(beside_there.hit) << "the hit test of one world leaves the other's shots alone";
    Hit_Projectiles(there, 0, &Projectile::Hit_Character_Of);
    EXPECT_TRUE(beside_there.hit);

    // Through a map's portal into the other world: its walls and bodies from then on.
    walker.x = 280;
    walker.y = 300;
    walker.Move_To_World(there);
    EXPECT_EQ(std::count(here.characters.begin(), here.characters.end(), &walker), 0);
    EXPECT_EQ(std::count(there.characters.begin(), there.characters.end(), &walker), 1);
    EXPECT_TRUE(Sweep_Move(walker.World(), walker, 1000, 200, 0));
    EXPECT_FLOAT_EQ(walker.x, 320 - 19 - 1);
    EXPECT_EQ(Characters.size(), 0u) << "none of them is in the client's world";
}

TEST_F(Collision, Projectile_Wall_Test_Uses_The_Left_Column_And_All_Rows)
{
    grid[3][2].flags = TILE_SOLID; // x 64..95, y 96..127
    const struct {
        float x, y;
        bool wall;
    } cases[] = {{64, 96, true},   {95.9f, 100, true}, {60, 100, false}, // right edge in the wall: not tested
                 {70, 91, true},   {70, 90.9f, false},                   // bottom row reached at y + 5
                 {70, 127.9f, true}, {70, 128, false}, {-10, 0, false}, {-40, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        Test_Projectile p(c.x, c.y, nullptr);
        EXPECT_EQ(p.In_Wall(), c.wall);
    }
}

TEST_F(Collision, Registries_Follow_Construction_And_Destruction)
{
    const size_t characters = Characters.size(), drawables = Drawables.size();
    {
        Test_Character a(0, 0);
        Character copy(a);
        EXPECT_EQ(Characters.size(), characters + 2);
        EXPECT_EQ(Drawables.size(), drawables + 2);
        EXPECT_EQ(Characters.back(), &copy);
        EXPECT_FLOAT_EQ(copy.width, 19);
        Test_Projectile p(0, 0, &a);
        EXPECT_EQ(Projectiles.back(), &p);
    }
    EXPECT_EQ(Characters.size(), characters);
    EXPECT_EQ(Drawables.size(), drawables);
    EXPECT_TRUE(Projectiles.empty());
}

TEST_F(Collision, On_Screen_When_The_Rectangle_Touches_The_View)
{
    Camera_X = 100;
    Camera_Y = 50;
    const struct {
        float x, y;
        bool on_screen;
    } cases[] = {
        {400, 300, true},  {81, 300, true},   {80.5f, 300, false}, // right edge 99.5
        {900, 300, true},  {900.5f, 300, false},                   // the view ends at 900
        {400, 13, true},   {400, 12.5f, false}, {400, 550, true}, {400, 551, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        Test_Character walker(c.x, c.y);
        EXPECT_EQ(walker.Is_On_Screen({Camera_X, Camera_Y}), c.on_screen);
    }
    Camera_X = Camera_Y = 0;
}

TEST_F(Collision, No_Collision_Grid_Means_Everything_Is_Solid)
{
    Set_Collision_Grid(nullptr);
    EXPECT_EQ(Tile_Flags(0, 0), TILE_SOLID);
    Set_Collision_Grid(&grid);
    EXPECT_EQ(Tile_Flags(0, 0), 0);
    EXPECT_EQ(Tile_Flags(20, 0), TILE_SOLID);
}

} // namespace
