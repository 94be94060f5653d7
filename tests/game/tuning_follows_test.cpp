// Built with other_tuning.cpp in place of game/tuning.cpp: the client, the server and the bot all
// walk and shoot by that tuning, since none of them keeps a number of its own.
#include "tests/game/other_tuning.h"
#include "tests/server/world_fixture.h"

#include "entities/burst_gun.h"
#include "entities/bullet.h"
#include "game/walk.h"
#include "server/common/character_body.h"
#include "world/character.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float START_X = 100, START_Y = 400; // the test city's plaza, open to its right edge
constexpr float FAR_RIGHT = 700;               // a walk target for the centre, on the same row

class Tuning_Follows : public World_Test {
protected:
    Tile_Grid open_grid = Tile_Grid(20, std::vector<Tile>(30));
};

TEST_F(Tuning_Follows, TheClientsCharacterWalksAndItsBurstFliesByIt)
{
    Collision_World world(&open_grid);
    Character walker(world);
    walker.x = START_X;
    walker.y = START_Y;
    walker.width = CHARACTER_WIDTH;
    walker.height = CHARACTER_HEIGHT;
    ASSERT_TRUE(walker.Order_Walk(FAR_RIGHT, START_Y + CHARACTER_HEIGHT / 2));
    walker.Walk(1000);
    EXPECT_NEAR(walker.x, START_X + OTHER_WALK_SPEED, 0.01f);

    std::vector<std::unique_ptr<Game_Object>> burst;
    for (Game_Object* bullet : Burst_Gun().Make_Shot(walker, START_X, START_Y, FAR_RIGHT, START_Y, 0))
        burst.emplace_back(bullet);
    ASSERT_EQ(burst.size(), size_t(OTHER_BURST_SHOTS));
    for (const auto& object : burst) {
        const auto& bullet = dynamic_cast<const Bullet&>(*object);
        EXPECT_FLOAT_EQ(std::hypot(bullet.vx, bullet.vy), OTHER_BULLET_SPEED);
    }
}

TEST_F(Tuning_Follows, TheServerWalksAPlayerAndFliesItsBurstByIt)
{
    World_Player& alice = Enter("Alice", CITY, START_X, START_Y);
    ASSERT_FLOAT_EQ(alice.X(), START_X);
    Move(alice, START_X, START_Y, FAR_RIGHT, START_Y + CHARACTER_HEIGHT / 2);
    Pass(1000);
    EXPECT_NEAR(alice.X(), START_X + OTHER_WALK_SPEED, 0.5f);

    // Fired at the map's right edge (960) from x 225: at 600 px/s the bullets (the last 48 px
    // ahead of the first) are still on their way after 1 s and end at the edge before 1.6 s.
    const float spawn_x = alice.X() + SPAWN_OFFSET_X, spawn_y = alice.Y() + SPAWN_OFFSET_Y;
    Fire(alice, uint8_t(Weapon_Kind::Burst_Gun), spawn_x, spawn_y, FAR_RIGHT, spawn_y);
    EXPECT_EQ(world->Shots_In_Flight(), size_t(OTHER_BURST_SHOTS));
    Pass(1000);
    EXPECT_EQ(world->Shots_In_Flight(), size_t(OTHER_BURST_SHOTS));
    Pass(600);
    EXPECT_EQ(world->Shots_In_Flight(), 0u);
}

TEST_F(Tuning_Follows, TheBotsBodyWalksByIt)
{
    // What a bot walks: its character's body in a collision world of its own.
    Collision_World world(&open_grid);
    Body body = Character_Body(CITY, START_X, START_Y);
    Order_From(body, START_X, START_Y, FAR_RIGHT, START_Y + CHARACTER_HEIGHT / 2);
    Walk(world, body, 1000);
    EXPECT_NEAR(body.x, START_X + OTHER_WALK_SPEED, 0.01f);
}

} // namespace
