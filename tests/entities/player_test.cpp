// The local player: move orders from the right button, shots from the left button and z, the
// camera, targeting with x, the weapon and NPC cycling with c, walking to the target, drawing.
// Input goes through the X server as a person's would; a manual clock drives the passes and a
// listening server on 127.0.0.1 hears what the player sends.
#include "entities/bullet.h"
#include "entities/npc.h"
#include "entities/player.h"
#include "entities/remote_player.h"
#include "entities/weapon.h"
#include "gui/chat_input.h"
#include "net/network.h"
#include "tests/entities/arena.h"
#include "tests/entities/server_ear.h"
#include "graphics/sprite_sheet.h"
#include "graphics/texture.h"
#include "tests/support/test_window.h"
#include "world/character.h"

#include <SDL/SDL.h>

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

class Player_Test : public Windowed_Test {
protected:
    void SetUp() override
    {
        Windowed_Test::SetUp();
        arena = std::make_unique<Arena>(100, 60); // 3200 x 1920 pixels
        network = std::make_unique<Network>();
        player = std::make_unique<Player>();
        The_Player = player.get();
        Local_Character = player.get();
        player->x = 600;
        player->y = 400;
        arena->clock.Advance(1000); // the weapons' first interval is over
        Pass(10);                   // the camera settles on the player
    }
    void TearDown() override
    {
        player.reset();
        network.reset();
        arena.reset();
    }

    // One in-game pass of the player, ms after the previous one.
    void Pass(uint32_t ms)
    {
        arena->clock.Advance(ms);
        The_Engine->Update();
        player->Handle_Input();
    }

    // A key stroke that spans one pass.
    void Pass_With_Key(int key, uint32_t ms = 10)
    {
        Real_Key(key, true);
        Pass(ms);
        Real_Key(key, false);
        Pass(ms);
    }

    Remote_Player& Add_Remote(uint8_t id, float x, float y, uint8_t map_id = 0)
    {
        return network->other_players.emplace(id, Remote_Player(id, x, y, "other", map_id)).first->second;
    }

    std::unique_ptr<Arena> arena;
    std::unique_ptr<Network> network;
    std::unique_ptr<Player> player;
};

TEST_F(Player_Test, StartsWithItsSizeStatsAndThreeWeapons)
{
    EXPECT_FLOAT_EQ(player->width, 19);
    EXPECT_FLOAT_EQ(player->height, 37);
    EXPECT_EQ(player->Stats.at(0), 100);
    EXPECT_EQ(player->Stats.at(1), 100);
    ASSERT_EQ(player->weapons.size(), 3u);
    const uint8_t kinds[] = {0, 1, 2};
    const uint32_t intervals[] = {900, 300, 1000};
    const int32_t damages[] = {5, 4, 40};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(player->weapons[i]->Kind(), kinds[i]);
        EXPECT_EQ(player->weapons[i]->fire_interval, intervals[i]);
        EXPECT_EQ(player->weapons[i]->damage, damages[i]);
    }
    EXPECT_EQ(player->weapon, player->weapons[0].get());
    EXPECT_FLOAT_EQ(player->move_target_x, -1);
    EXPECT_FLOAT_EQ(player->move_target_y, -1);
}

TEST_F(Player_Test, HoldingTheRightButtonOrdersAtMostOncePerHalfSecondWhereThePointerIs)
{
    Server_Ear ear;
    struct Order {
        uint32_t time;
        float x, y, target_x, target_y;
    };
    std::vector<Order> expected;
    Real_Mouse_Button(500, 250, SDL_BUTTON_RIGHT, true);
    uint32_t last_order = 0;
    for (int i = 0; i < 25; ++i) { // 25 passes 50 ms apart, the pointer moving all the while
        const int mx = 300 + 10 * i;
        const int my = 200 + 5 * i;
        Warp_Mouse(mx, my);
        const uint32_t now = arena->clock.Now() + 50;
        if (i == 0 || now - last_order > 500) {
            expected.push_back({now, player->x, player->y, float(mx + Camera_X), float(my + Camera_Y)});
            last_order = now;
        }
        Pass(50);
    }
    Real_Mouse_Button(500, 250, SDL_BUTTON_RIGHT, false);
    ear.Collect();
    ASSERT_EQ(expected.size(), 3u); // at 0, 550 and 1100 ms
    ASSERT_EQ(ear.moves.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ear.moves[i].time, expected[i].time);
        EXPECT_FLOAT_EQ(ear.moves[i].message.x, expected[i].x);
        EXPECT_FLOAT_EQ(ear.moves[i].message.y, expected[i].y);
        EXPECT_EQ(ear.moves[i].message.target_x, uint16_t(expected[i].target_x));
        EXPECT_EQ(ear.moves[i].message.target_y, uint16_t(expected[i].target_y));
    }
    EXPECT_TRUE(ear.shots.empty());
}

TEST_F(Player_Test, AClickOnThePlayersCentreOrdersNothingButRestartsTheWait)
{
    player->x = 600.5f; // centre (610, 419): a whole pixel under the pointer
    player->y = 400.5f;
    Pass(10);
    ASSERT_EQ(Camera_X, 209);
    ASSERT_EQ(Camera_Y, 168);
    Server_Ear ear;
    Real_Mouse_Button(610 - 209, 419 - 168, SDL_BUTTON_RIGHT, true);
    Pass(50);
    EXPECT_FLOAT_EQ(player->vx, 0);
    EXPECT_FLOAT_EQ(player->move_target_x, -1);
    Warp_Mouse(500, 300);
    for (int i = 0; i < 10; ++i) // held for 500 ms more: not yet
        Pass(50);
    Pass(50);
    Real_Mouse_Button(500, 300, SDL_BUTTON_RIGHT, false);
    ear.Collect();
    ASSERT_EQ(ear.moves.size(), 1u);
    EXPECT_EQ(ear.moves[0].message.target_x, 500 + 209);
    EXPECT_EQ(ear.moves[0].message.target_y, 300 + 168);
}

TEST_F(Player_Test, PointersOutsideTheMapViewOrderAndFireNothing)
{
    Server_Ear ear;
    Real_Mouse_Button(400, 550, SDL_BUTTON_RIGHT, true); // over the HUD
    Pass(50);
    Real_Mouse_Button(400, 550, SDL_BUTTON_RIGHT, false);
    Real_Mouse_Button(400, 520, SDL_BUTTON_LEFT, true);
    Pass(50);
    Real_Mouse_Button(400, 520, SDL_BUTTON_LEFT, false);
    Pass(10);
    ear.Collect();
    EXPECT_TRUE(ear.moves.empty());
    EXPECT_TRUE(ear.shots.empty());
    EXPECT_TRUE(The_World.Layer(1).empty());
}

TEST_F(Player_Test, WalksToTheTargetAndStandsExactlyOnIt)
{
    Real_Mouse_Button(400 + 100, 250 + 40, SDL_BUTTON_RIGHT, true);
    Pass(10);
    Real_Mouse_Button(500, 290, SDL_BUTTON_RIGHT, false);
    const float target_x = player->move_target_x;
    const float target_y = player->move_target_y;
    EXPECT_NEAR(std::hypot(player->vx, player->vy), 200.0f, 0.01f);
    for (int i = 0; i < 100 && player->move_target_x >= 0; ++i)
        Pass(20);
    EXPECT_FLOAT_EQ(player->x + player->width * 0.5f, target_x);
    EXPECT_FLOAT_EQ(player->y + player->height * 0.5f, target_y);
    EXPECT_FLOAT_EQ(player->vx, 0);
    EXPECT_FLOAT_EQ(player->vy, 0);
    EXPECT_FLOAT_EQ(player->move_target_y, -1);
}

TEST_F(Player_Test, AWallOnTheWayEndsTheWalk)
{
    arena->Make_Solid(22, 13); // pixels 704..735 across, 416..447 down: right of the player
    Real_Mouse_Button(550, 250, SDL_BUTTON_RIGHT, true);
    Pass(10);
    Real_Mouse_Button(550, 250, SDL_BUTTON_RIGHT, false);
    for (int i = 0; i < 100; ++i)
        Pass(20);
    EXPECT_FLOAT_EQ(player->x, 704 - 19 - 1);
    EXPECT_FLOAT_EQ(player->move_target_x, -1);
    EXPECT_FLOAT_EQ(player->vx, 0);
}

TEST_F(Player_Test, APassAfterAPauseEndsTheWalkOnItsTargetNotAtTheWallBeyond)
{
    arena->Make_Solid(25, 12); // pixels 800..831 across, 384..447 down: 190 px beyond the target
    arena->Make_Solid(25, 13);
    Real_Mouse_Button(500, 250, SDL_BUTTON_RIGHT, true); // 100 px to the right of the centre
    Pass(10);
    Real_Mouse_Button(500, 250, SDL_BUTTON_RIGHT, false);
    const float target_x = player->move_target_x;
    Pass(30000); // the first pass after a conversation
    EXPECT_FLOAT_EQ(player->x + player->width * 0.5f, target_x);
    EXPECT_FLOAT_EQ(player->move_target_x, -1);
}

TEST_F(Player_Test, ShotsAtThePointerAndAtTheTargetAreToldToTheServer)
{
    Server_Ear ear;
    Real_Mouse_Button(700, 100, SDL_BUTTON_LEFT, true);
    Pass(10);
    Real_Mouse_Button(700, 100, SDL_BUTTON_LEFT, false);
    ASSERT_EQ(The_World.Layer(1).size(), 1u);

    Remote_Player& other = Add_Remote(7, 900, 400);
    Pass_With_Key(SDLK_x);
    ASSERT_EQ(player->target, &other);
    Pass_With_Key(SDLK_c); // the burst gun
    Real_Key(SDLK_z, true);
    Pass(400);
    Real_Key(SDLK_z, false);
    Pass(10);
    EXPECT_EQ(The_World.Layer(1).size(), 4u);

    ear.Collect();
    ASSERT_EQ(ear.shots.size(), 2u);
    const To_Server::Weapon_Fired at_pointer{0, 605, 410, 700 + 209, 100 + 168};
    EXPECT_EQ(ear.shots[0].message, at_pointer);
    const To_Server::Weapon_Fired at_target{1, 605, 410, 909.5f, 418.5f};
    EXPECT_EQ(ear.shots[1].message, at_target);

    // Another player's weapons never speak for it.
    other.weapons[0]->Fire(other, 100, 100);
    ear.shots.clear();
    ear.Collect();
    EXPECT_TRUE(ear.shots.empty());
}

TEST_F(Player_Test, TheCameraStaysInsideTheMapAndCentresThePlayer)
{
    struct Case {
        int columns, rows;
        float x, y;
        int camera_x, camera_y;
    };
    const Case cases[] = {
        {100, 60, 1600, 900, 1209, 668}, // the middle of a big map: centred
        {100, 60, 10, 10, 0, 0},         // top-left corner
        {100, 60, 3190, 1900, 2400, 1420},
        {25, 16, 400, 250, 0, 12},       // a map one view in size (800 x 512)
        {20, 10, 390.9f, 231.9f, 0, 0},  // narrow and short: pinned at 0 ...
        {20, 10, 391, 232, 0, 0},        // ... also where the centring would move it (no jump
        {20, 10, 600, 300, 0, 0},        //     to the far edge as the player crosses the middle)
        {20, 60, 600, 900, 0, 668},      // narrow only: x stays 0, y follows
        {100, 10, 1600, 300, 1209, 0},   // short only: y stays 0, x follows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows << " at " << c.x << ", " << c.y);
        arena->map->columns = c.columns;
        arena->map->rows = c.rows;
        player->x = c.x;
        player->y = c.y;
        player->Update_Camera();
        EXPECT_EQ(Camera_X, c.camera_x);
        EXPECT_EQ(Camera_Y, c.camera_y);
    }
    // Anywhere on maps at least a view in size, the view shows only the map.
    for (int columns : {25, 26, 40, 100}) {
        for (int rows : {16, 17, 60}) {
            arena->map->columns = columns;
            arena->map->rows = rows;
            for (float x = -50; x < columns * 32 + 50; x += 37) {
                for (float y = -50; y < rows * 32 + 50; y += 41) {
                    player->x = x;
                    player->y = y;
                    player->Update_Camera();
                    ASSERT_GE(Camera_X, 0);
                    ASSERT_GE(Camera_Y, 0);
                    ASSERT_LE(Camera_X + 800, columns * 32);
                    ASSERT_LE(Camera_Y + 500, rows * 32);
                }
            }
        }
    }
}

TEST_F(Player_Test, ATargetStaysWhileAnyoneIsInRangeAndGoesWhenNobodyIsOrItChangesMap)
{
    Remote_Player& near = Add_Remote(3, 600 + 1599, 400); // just inside the ellipse
    Remote_Player& also_near = Add_Remote(4, 600, 400 + 900);
    Add_Remote(5, 600 + 1600, 400);    // just outside it
    Add_Remote(6, 610, 410, 2);        // close, but on another map
    Pass(10);
    ASSERT_EQ(player->targetable.size(), 2u);
    EXPECT_EQ(player->targetable[0], &near);
    EXPECT_EQ(player->targetable[1], &also_near);

    Pass_With_Key(SDLK_x);
    ASSERT_EQ(player->target, &near);
    Pass_With_Key(SDLK_x);
    ASSERT_EQ(player->target, &also_near);
    Pass_With_Key(SDLK_x); // the cycle starts again
    ASSERT_EQ(player->target, &near);

    near.x += 3000; // walked out of range, someone else still in it
    Pass(10);
    EXPECT_EQ(player->target, &near);
    also_near.y += 3000; // nobody in range any more
    Pass(10);
    EXPECT_EQ(player->target, nullptr);

    near.x -= 3000;
    also_near.y -= 3000;
    Pass_With_Key(SDLK_x);
    Pass_With_Key(SDLK_x);
    ASSERT_NE(player->target, nullptr);
    Remote_Player* chosen = static_cast<Remote_Player*>(player->target);
    chosen->map_id = 1; // left for another map while the other stays in range
    Pass(10);
    EXPECT_EQ(player->target, nullptr);
}

TEST_F(Player_Test, CNextToAnNpcChangesTheWeaponAndTheNpcAtOnce)
{
    Pass_With_Key(SDLK_c); // nobody to talk to: only the weapon changes
    EXPECT_EQ(player->weapon, player->weapons[1].get());
    EXPECT_EQ(player->selected_npc, nullptr);

    Npc guide("scripts/city_guide.lua", 600 + 150, 400 + 100); // 180 px away
    Npc keeper("scripts/keeper_a.lua", 600 - 100, 400);
    Npc far_away("scripts/keeper_b.lua", 600 + 200, 400); // 200 px: too far
    Pass_With_Key(SDLK_c);
    EXPECT_EQ(player->weapon, player->weapons[2].get());
    EXPECT_EQ(player->selected_npc, &guide);
    ASSERT_EQ(player->nearby_npcs.size(), 2u);
    Pass_With_Key(SDLK_c);
    EXPECT_EQ(player->weapon, player->weapons[0].get());
    EXPECT_EQ(player->selected_npc, &keeper);
    Pass_With_Key(SDLK_c);
    EXPECT_EQ(player->selected_npc, &guide);

    player->x += 500; // walked away from all of them
    Pass(10);
    EXPECT_EQ(player->selected_npc, nullptr);
}

TEST_F(Player_Test, ZFiresNothingAtATargetWithNoHealthLeft)
{
    Remote_Player& other = Add_Remote(7, 900, 400);
    Pass_With_Key(SDLK_x);
    ASSERT_EQ(player->target, &other);
    struct Case {
        int health;
        bool fires;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        other.Stats[STAT_HEALTH] = c.health;
        arena->clock.Advance(1000); // the gun's interval is over
        Real_Key(SDLK_z, true);
        Pass(10);
        Real_Key(SDLK_z, false);
        Pass(10);
        EXPECT_EQ(!The_World.Layer(1).empty(), c.fires) << "health " << c.health;
    }
}

TEST_F(Player_Test, TheTargetMarkerIsDrawnOverTheTargetOnlyWhileItHasHealthLeft)
{
    Remote_Player& other = Add_Remote(7, 900, 400);
    Pass_With_Key(SDLK_x);
    ASSERT_EQ(player->target, &other);
    // What the marker looks like where it belongs: 44 x 62, 6 px left of and 4 px above the
    // target's corner on the screen.
    Clear_Screen();
    Draw_Texture(Get_Texture("images/target.png"), other.x - float(Camera_X) - 6, other.y - float(Camera_Y) - 4, 44, 62);
    const std::vector<uint8_t> marked = Read_Screen_Pixels();
    Clear_Screen();
    const std::vector<uint8_t> unmarked = Read_Screen_Pixels();
    ASSERT_NE(marked, unmarked);

    struct Case {
        int health;
        bool marked;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{-5, false}, Case{100, true}}) {
        SCOPED_TRACE(testing::Message() << "health " << c.health);
        other.Stats[STAT_HEALTH] = c.health;
        Clear_Screen();
        Pass(10);
        ASSERT_EQ(player->target, &other); // no health left is still a target
        EXPECT_TRUE(Read_Screen_Pixels() == (c.marked ? marked : unmarked));
    }
}

TEST_F(Player_Test, KeysTypedIntoAFocusedChatLineDoNothingInTheGame)
{
    Remote_Player& first = Add_Remote(7, 900, 400);
    Add_Remote(8, 600, 700);
    Npc guide("scripts/city_guide.lua", 650, 400);
    Npc keeper("scripts/keeper_a.lua", 550, 400);
    Pass_With_Key(SDLK_x);
    Pass_With_Key(SDLK_c);
    ASSERT_EQ(player->target, &first);
    ASSERT_EQ(player->selected_npc, &guide);
    Weapon* const weapon = player->weapon;

    Chat_Input line;
    line.focused = true;
    for (int key : {SDLK_c, SDLK_x, SDLK_t})
        Pass_With_Key(key);
    Real_Key(SDLK_z, true);
    Pass(400);
    Real_Key(SDLK_z, false);
    Pass(10);
    EXPECT_EQ(player->weapon, weapon) << "c changed the weapon";
    EXPECT_EQ(player->selected_npc, &guide) << "c or t acted on the NPCs";
    EXPECT_EQ(player->target, &first) << "x changed the target";
    EXPECT_TRUE(The_World.Layer(1).empty()) << "z fired";

    line.focused = false;
    Pass_With_Key(SDLK_x);
    EXPECT_NE(player->target, &first) << "with the line unfocused x is the game's again";
}

TEST_F(Player_Test, TheSelectedNpcIsForgottenWhenAMapChangeDeletesIt)
{
    auto* old_npc = new Npc("scripts/keeper_a.lua", 650, 400);
    The_World.Register(old_npc, 0);
    Pass_With_Key(SDLK_c);
    ASSERT_EQ(player->selected_npc, old_npc);
    The_World.Remove_Transient();
    Npc new_npc("scripts/keeper_b.lua", 620, 400); // the new map has one nearby too
    Pass(10);
    EXPECT_NE(player->selected_npc, old_npc);
    EXPECT_EQ(player->selected_npc, nullptr);
}

// The rectangle of the screen that the player's 19 x 37 frame covers.
std::vector<Rgba> Frame_Pixels(int x, int y)
{
    std::vector<Rgba> pixels;
    for (int dy = 0; dy < 37; ++dy)
        for (int dx = 0; dx < 19; ++dx)
            pixels.push_back(Read_Pixel(x + dx, y + dy));
    return pixels;
}

TEST_F(Player_Test, DrawsTheFrameOfItsDirectionAndFrameZeroStandingStill)
{
    // Construction gets the target marker and loads "images/player/player", every player's sheet.
    ASSERT_EQ(player->sprites.texture, Get_Texture("images/player/player.png"));
    ASSERT_EQ(player->target_marker_texture, Get_Texture("images/target.png"));
    Camera_X = 500;
    Camera_Y = 300;
    player->x = 700;
    player->y = 400; // screen (200, 100)
    Sprite_Sheet plain;
    plain.Load("images/player/player");
    std::vector<Rgba> frames[4];
    for (int frame = 0; frame < 4; ++frame) {
        Clear_Screen();
        plain.Draw_Frame(frame, 200, 100);
        frames[frame] = Frame_Pixels(200, 100);
    }
    ASSERT_NE(frames[0], frames[1]);
    ASSERT_NE(frames[0], frames[2]);
    ASSERT_NE(frames[2], frames[3]);
    struct Case {
        float vx, vy;
        int frame;
    };
    const Case cases[] = {
        {0, 0, 0}, {0, 200, 0}, {0, -200, 1}, {-200, 0, 2}, {-100, -170, 2}, {200, 0, 3}, {100, 170, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vx << ", " << c.vy);
        player->vx = c.vx;
        player->vy = c.vy;
        Clear_Screen();
        player->Draw();
        EXPECT_EQ(Frame_Pixels(200, 100), frames[c.frame]);
    }
}

TEST_F(Player_Test, DamageIsToldOnTheConsoleAndHasNoFloor)
{
    std::ostringstream console;
    std::streambuf* previous = std::cout.rdbuf(console.rdbuf());
    player->Take_Damage(40);
    player->Take_Damage(70);
    std::cout.rdbuf(previous);
    EXPECT_EQ(console.str(),
              "100 < -- current health\n40   < -- damage done \n60 < -- current health after damage done\n"
              "60 < -- current health\n70   < -- damage done \n-10 < -- current health after damage done\n");
    EXPECT_EQ(player->Stats.at(0), -10);
    player->Restore_Health();
    EXPECT_EQ(player->Stats.at(0), 100);
}

} // namespace
