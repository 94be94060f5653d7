// The client during play, fed by a scripted server over 127.0.0.1: what each message does to
// the other players, the local player, the World and the chat, and how bad messages end it.
#include "core/engine.h"
#include "core/frame_time.h"
#include "core/game_state.h"
#include "entities/bullet.h"
#include "entities/hit_burst.h"
#include "entities/miss_text.h"
#include "entities/player.h"
#include "entities/remote_player.h"
#include "gui/messages.h"
#include "net/message_ids.h"
#include "tests/net/in_game_fixture.h"
#include "world/camera.h"
#include "world/map.h"
#include "world/map_file.h"
#include "world/projectile.h"
#include "world/world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <csignal>
#include <fstream>
#include <sstream>
#include <tuple>
#include <utility>
#include <unistd.h>

namespace {

using ::testing::HasSubstr;
using ::testing::KilledBySignal;

template <typename T> std::vector<T*> Objects_Of_Layer_1()
{
    std::vector<T*> found;
    for (Game_Object* object : The_World.Layer(1))
        if (T* wanted = dynamic_cast<T*>(object))
            found.push_back(wanted);
    return found;
}

TEST_F(In_Game_Test, JoinersGetOurMapAndASecondJoinOfAKnownIdLeavesTheOldEntry)
{
    The_Player->map_id = 2;
    ASSERT_TRUE(Deliver({Joined(5, 10, 20, "Ann"), Joined(5, 99, 98, "Bob")}));
    ASSERT_EQ(network->other_players.count(5), 1u);
    const Remote_Player& ann = network->other_players.at(5);
    EXPECT_EQ(ann.name, "Ann");
    EXPECT_EQ(ann.x, 10.0f);
    EXPECT_EQ(ann.y, 20.0f);
    EXPECT_EQ(ann.map_id, 2);
    EXPECT_EQ(ann.player_id, 5);

    ASSERT_TRUE(Deliver({{MSGID_PLAYER_DISCONNECTED, 5}}));
    EXPECT_EQ(network->other_players.count(5), 0u);
}

TEST_F(In_Game_Test, ABurstShotStartsThreeBulletsInALine)
{
    ASSERT_TRUE(Deliver({Joined(5, 0, 0, "Ann"), Bytes{MSGID_WEAPON_FIRED, 5, 1} + F32(100) + F32(100) + F32(400) + F32(500)}));
    const std::vector<Bullet*> bullets = Objects_Of_Layer_1<Bullet>();
    ASSERT_EQ(bullets.size(), 3u);
    const float starts[3][2] = {{100, 100}, {112, 116}, {124, 132}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(bullets[i]->x, starts[i][0], 1e-3);
        EXPECT_NEAR(bullets[i]->y, starts[i][1], 1e-3);
        EXPECT_NEAR(bullets[i]->vx, 600.0f, 1e-3);
        EXPECT_NEAR(bullets[i]->vy, 800.0f, 1e-3);
        EXPECT_EQ(bullets[i]->owner, &network->other_players.at(5));
    }
}

// A shot from the wire is caught up from its stamp to the moment its message is handled, not to
// the clock of the pass that handles it: read 7 ms into a pass that began 110 ms after the stamp,
// a bullet (1000 px/s) and a rocket (450 px/s) stand 117 ms along their flight.
TEST_F(In_Game_Test, AShotFromTheWireIsCaughtUpToTheMomentItsMessageIsHandled)
{
    ASSERT_TRUE(Deliver({Joined(5, 0, 0, "Ann")}));
    struct Case {
        uint8_t kind;
        float speed;
    };
    for (const Case& shot : {Case{0, 1000.0f}, Case{2, 450.0f}}) {
        SCOPED_TRACE(int(shot.kind));
        const uint32_t fired = clock.Now();
        clock.Advance(110);
        Previous_Time = Current_Time;
        Current_Time = clock.Now(); // the pass begins
        clock.Advance(7);           // and reads the shot 7 ms later
        ASSERT_TRUE(Deliver({Time_Stamped(fired, Bytes{MSGID_WEAPON_FIRED, 5, shot.kind} + F32(100) + F32(100) +
                                                     F32(400) + F32(500))}));
        ASSERT_EQ(The_World.Layer(1).size(), 1u);
        const auto* flying = dynamic_cast<const Projectile*>(The_World.Layer(1).front());
        ASSERT_NE(flying, nullptr);
        // (300, 400) towards the aim: 0.6 and 0.8 of the speed.
        EXPECT_NEAR(flying->x, 100 + 0.6f * shot.speed * 0.117f, 1e-3) << "from the 110 ms of the pass's clock";
        EXPECT_NEAR(flying->y, 100 + 0.8f * shot.speed * 0.117f, 1e-3);
        EXPECT_FLOAT_EQ(flying->start_x, 100.0f);
        The_World.Remove_Transient();
    }
}

TEST_F(In_Game_Test, AShotFromOurOwnIdOnlyWritesItsConsoleLine)
{
    The_Player->player_id = 7;
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(Deliver({Bytes{MSGID_WEAPON_FIRED, 7, 0} + F32(100) + F32(100) + F32(400) + F32(500)}));
    const std::string console = ::testing::internal::GetCapturedStdout();
    EXPECT_THAT(console, HasSubstr(" RECIEVED WEAPON FIRED MESG FROM UNKNOWN PLAYER!!\n"));
    EXPECT_THAT(console, ::testing::Not(HasSubstr("wpnid")));
    EXPECT_TRUE(The_World.Layer(1).empty());
}

TEST_F(In_Game_Test, EnteringAMapWithNoPlayersStillSweepsMovesStopsAndLoads)
{
    The_World.Register(new Miss_Text(5, 5), 1);
    The_Player->vx = 200;
    The_Player->move_target_x = 600;
    The_Player->move_target_y = 40;
    const uint8_t building = 3;
    ASSERT_TRUE(Deliver({Bytes{MSGID_YOUR_ENTERING_A_MAP} + F32(64) + F32(96) + Bytes{building, 0}}));

    EXPECT_TRUE(The_World.Layer(1).empty());
    EXPECT_EQ(The_Player->map_id, building);
    EXPECT_EQ(The_Player->x, 64.0f);
    EXPECT_EQ(The_Player->y, 96.0f);
    EXPECT_EQ(The_Player->vx, 0.0f);
    EXPECT_EQ(The_Player->move_target_x, -1.0f);
    // The building's own file is what the Map holds now.
    std::ifstream file(The_Map->MapID_To_String(building), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    const Map_Read_Result building_file = Read_Map_File(bytes.str(), "building");
    ASSERT_TRUE(building_file.map) << building_file.error;
    EXPECT_EQ(The_Map->rows, building_file.map->rows);
    EXPECT_EQ(The_Map->columns, building_file.map->columns);
    EXPECT_EQ(The_Map->header_1, building_file.map->header_1);
}

TEST_F(In_Game_Test, AWalkingKnownPlayerIsCaughtUpForTheMessagesAge)
{
    ASSERT_TRUE(Deliver({Joined(5, 0, 0, "Ann"),
                         Time_Stamped(NOW - 150, Bytes{MSGID_YOUR_ENTERING_A_MAP} + F32(64) + F32(96) + Bytes{1, 1} +
                                                     Bytes{5, 1} + F32(100) + F32(50) + Bytes{1} + F32(200) + F32(0) +
                                                     U16(400) + U16(50))}));
    const Remote_Player& ann = network->other_players.at(5);
    EXPECT_NEAR(ann.x, 130.0f, 1e-3);
    EXPECT_EQ(ann.y, 50.0f);
    EXPECT_EQ(ann.vx, 200.0f);
    EXPECT_EQ(ann.move_target_x, 400.0f);
    EXPECT_EQ(ann.map_id, 0); // a known player keeps the map it had
}

// Players listed walking by a map change, known or new, are caught up on the map we enter, once
// it is loaded, as the server walks them in 10 ms steps: however old the message (without a
// stamp the time since is the whole clock), each ends on its target 100 px away or at the wall
// 50 px ahead of it.
TEST_F(In_Game_Test, WalkersListedByAMapChangeEndOnTheirTargetOrAtTheFirstWall)
{
    // Building 2's rows 5 (y 160..191) and 9 (y 288..319) are open from column 1 to 16; column 17
    // (x 544) is wall. Records: id, known, [name,] x, y, walking, vx, vy, target x, target y.
    const auto walker = [](uint8_t id, bool known, float x, float y, uint16_t target_x, uint16_t target_y) {
        return Bytes{id, known} + (known ? Bytes{} : Str("New")) + F32(x) + F32(y) + Bytes{1} + F32(200) + F32(0) +
               U16(target_x) + U16(target_y);
    };
    const Bytes entering = Bytes{MSGID_YOUR_ENTERING_A_MAP} + F32(96) + F32(200) + Bytes{2, 4} +
                           walker(5, true, 100, 150, 210, 168) + walker(6, true, 475, 150, 700, 168) +
                           walker(7, false, 100, 280, 210, 298) + walker(8, false, 475, 280, 700, 298);
    const struct {
        const char* what;
        Bytes message;
    } cases[] = {
        {"stamped 10 s ago", Time_Stamped(NOW - 10000, entering)},
        {"no stamp", entering},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        network->other_players.clear();
        ASSERT_TRUE(Deliver({Joined(5, 0, 0, "Ann"), Joined(6, 0, 0, "Bob"), c.message}));
        ASSERT_EQ(The_Player->map_id, 2);
        for (const auto& [id, x, y] : {std::tuple{5, 210 - 9.5f, 168 - 18.5f}, {6, 544 - 19 - 1.0f, 150.0f},
                                       {7, 210 - 9.5f, 298 - 18.5f}, {8, 544 - 19 - 1.0f, 280.0f}}) {
            SCOPED_TRACE("player " + std::to_string(id));
            const Remote_Player& player = network->other_players.at(uint8_t(id));
            EXPECT_FLOAT_EQ(player.x, x);
            EXPECT_FLOAT_EQ(player.y, y);
            EXPECT_FALSE(player.Walking());
        }
    }
}

// A place for us that is not a number or lies off the map is not taken, by a map change or a
// respawn: we stay where we were, on the map, and can still walk; one console line says so.
TEST_F(In_Game_Test, APlaceForUsOffTheMapLeavesUsWhereWeWereAndAbleToWalk)
{
    The_Player->player_id = 7;
    const struct {
        const char* what;
        float x, y;
    } places[] = {{"NaN", NAN, 500}, {"infinite", 500, INFINITY}, {"huge", 1e20f, 1e20f}, {"just off", 2560, 500}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.what);
        for (const auto& [road, message] :
             {std::pair{"map change", Bytes{MSGID_YOUR_ENTERING_A_MAP} + F32(place.x) + F32(place.y) + Bytes{0, 0}},
              {"respawn", Bytes{MSGID_PLAYER_DIED, 7} + F32(place.x) + F32(place.y)}}) {
            SCOPED_TRACE(road);
            The_Player->x = 1248; // the city's plaza (2560 x 1920), open 100 px to the right
            The_Player->y = 1040;
            ::testing::internal::CaptureStdout();
            ASSERT_TRUE(Deliver({message}));
            const std::string console = ::testing::internal::GetCapturedStdout();
            size_t lines = 0;
            for (size_t at = console.find("for us off the map"); at != std::string::npos;
                 at = console.find("for us off the map", at + 1))
                ++lines;
            EXPECT_EQ(lines, 1u) << console;
            Expect_Local_Player_To_Walk_From(1248, 1040);
        }
    }
}

// A change to a smaller map with a place for us off it: where we were on the larger map lies off
// the new one too, so we stand on the new map's open cell nearest to it, and can walk.
TEST_F(In_Game_Test, AMapChangeOffTheSmallerMapPutsUsOnItsNearestOpenCell)
{
    // The library (map 1) is 16 x 12 cells of 32 px, walled round; its cells 1 to 14 of row 10
    // are open floor.
    const struct {
        const char* what;
        float were_x, were_y; // on the city
        float place_x, place_y;
    } cases[] = {{"from the city's far corner, no place", 2400, 1800, NAN, NAN},
                 {"from the plaza, a place off the library", 1248, 1040, 600, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        The_Map->Load_Map(0);
        The_Player->map_id = 0;
        The_Player->x = c.were_x;
        The_Player->y = c.were_y;
        ::testing::internal::CaptureStdout();
        ASSERT_TRUE(Deliver({Bytes{MSGID_YOUR_ENTERING_A_MAP} + F32(c.place_x) + F32(c.place_y) + Bytes{1, 0}}));
        EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr(" <--- X,Y for us off the map"));
        ASSERT_EQ(The_Map->columns, 16);
        // The open cell nearest the far corner (15, 11): (14, 10), the feet in its middle.
        EXPECT_EQ(The_Player->x, 14 * 32 + 6.5f);
        EXPECT_EQ(The_Player->y, 10 * 32 + 7.5f - 20);

        const float from_x = The_Player->x;
        ASSERT_TRUE(The_Player->Order_Walk(from_x - 100, The_Player->y + The_Player->height * 0.5f));
        Time_Step = 0.1f;
        The_Player->Move_To_Target(Time_Step);
        Time_Step = 0.0f;
        EXPECT_NEAR(The_Player->x, from_x - 20, 1e-3) << "20 px in 0.1 s along the open row";
    }
}

TEST_F(In_Game_Test, HitsMakeABurstOfFiveParticlesPerPointAndDamageTheOneHit)
{
    The_Player->player_id = 7;
    The_Player->x = 300;
    The_Player->y = 200;
    const int health = The_Player->Stats[0];
    ASSERT_TRUE(Deliver({Joined(5, 100, 100, "Ann"), {MSGID_HIT, 5, 0, 0}, {MSGID_HIT, 7, 10, 0}}));

    const std::vector<Hit_Burst*> bursts = Objects_Of_Layer_1<Hit_Burst>();
    ASSERT_EQ(bursts.size(), 2u);
    EXPECT_TRUE(bursts[0]->particles.empty());
    EXPECT_EQ(bursts[1]->particles.size(), 50u);
    EXPECT_EQ(The_Player->Stats[0], health - 10);
}

// The burst sprays up from the centre of the one hit, on the screen as the camera shows it: not
// from its corner, not at the map coordinates, not over the local player.
TEST_F(In_Game_Test, AHitsBurstIsDrawnFromTheCentreOfTheOneHitAsTheCameraShowsIt)
{
    The_Player->player_id = 7;
    The_Player->x = 600;
    The_Player->y = 420;
    Camera_X = 150;
    Camera_Y = 100;
    ASSERT_TRUE(Deliver({Joined(5, 400, 300, "Ann"), {MSGID_HIT, 5, 20, 0}}));
    const int centre_x = 259, centre_y = 218; // (400 + 19 / 2 - 150, 300 + 37 / 2 - 100), truncated

    Clear_Screen();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    clock.Advance(40); // old enough for each drop to draw its trail of two points
    Current_Time = clock.Now();
    for (Hit_Burst* burst : Objects_Of_Layer_1<Hit_Burst>())
        burst->Update();

    const std::vector<uint8_t> screen = Read_Screen_Pixels();
    int lit = 0, lowest = -1, highest = SCREEN_HEIGHT, left = SCREEN_WIDTH, right = -1;
    long sum_x = 0;
    for (int row = 0; row < SCREEN_HEIGHT; ++row)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const uint8_t* pixel = &screen[(size_t(row) * SCREEN_WIDTH + x) * 4];
            if (pixel[0] < 20 && pixel[1] < 20 && pixel[2] < 20)
                continue;
            const int y = SCREEN_HEIGHT - 1 - row;
            ++lit;
            sum_x += x;
            lowest = std::max(lowest, y);
            highest = std::min(highest, y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
    ASSERT_GT(lit, 20) << "the burst drew next to nothing";
    // 40 ms at up to 300 px/s: the drops are within 12 px of where they started, above it.
    EXPECT_NEAR(double(sum_x) / lit, centre_x, 3.0);
    EXPECT_GE(left, centre_x - 14);
    EXPECT_LE(right, centre_x + 14);
    EXPECT_GE(highest, centre_y - 14);
    EXPECT_NEAR(lowest, centre_y + 1, 2);
}

// A hostile server's hits cannot make the client allocate without bound: one hit of 65535 points
// still sprays a full burst, but no more than one burst's worth, and a stream of hits stops
// adding drops once the screen holds the most it may.
TEST_F(In_Game_Test, HitsOfAnyDamageMakeBoundedBursts)
{
    ASSERT_TRUE(Deliver({Joined(5, 100, 100, "Ann"), {MSGID_HIT, 5, 0xff, 0xff}}));
    std::vector<Hit_Burst*> bursts = Objects_Of_Layer_1<Hit_Burst>();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->particles.size(), size_t(Particle_Group::MOST_PER_BURST));

    // Each of these would be 500 drops: more of them than the screen may hold.
    const size_t hits = Particle_Group::MOST_LIVE / Particle_Group::MOST_PER_BURST + 5;
    ASSERT_TRUE(Deliver(std::vector<Bytes>(hits, Bytes{MSGID_HIT, 5, 100, 0})));
    bursts = Objects_Of_Layer_1<Hit_Burst>();
    ASSERT_EQ(bursts.size(), hits + 1);
    size_t drops = 0;
    for (const Hit_Burst* burst : bursts)
        drops += burst->particles.size();
    EXPECT_EQ(drops, size_t(Particle_Group::MOST_LIVE));
    EXPECT_EQ(Particle_Group::Live(), drops);
}

TEST_F(In_Game_Test, AMissShowsOverTheOneMissed)
{
    ASSERT_TRUE(Deliver({Joined(5, 100, 120, "Ann"), {MSGID_MISSED, 5}}));
    const std::vector<Miss_Text*> misses = Objects_Of_Layer_1<Miss_Text>();
    ASSERT_EQ(misses.size(), 1u);
    EXPECT_EQ(misses[0]->x, 100.0f);
    EXPECT_EQ(misses[0]->y, 120.0f);
}

TEST_F(In_Game_Test, ADeathOnAnotherMapMovesThePlayerWithoutChangingItsMap)
{
    ASSERT_TRUE(Deliver({Joined(5, 100, 100, "Ann"), {MSGID_PLAYER_LEAVING_YOUR_MAP, 5, 4}, {MSGID_HIT, 5, 30, 0},
                         Bytes{MSGID_PLAYER_DIED, 5} + F32(300) + F32(400)}));
    const Remote_Player& ann = network->other_players.at(5);
    EXPECT_EQ(ann.x, 300.0f);
    EXPECT_EQ(ann.y, 400.0f);
    EXPECT_EQ(ann.map_id, 4);
    EXPECT_EQ(ann.Stats.at(0), ann.Stats.at(1)); // health restored
}

TEST_F(In_Game_Test, PlayersComeOntoAndLeaveOurMap)
{
    The_Player->map_id = 1;
    ASSERT_TRUE(Deliver({Joined(5, 0, 0, "Ann"), {MSGID_PLAYER_LEAVING_YOUR_MAP, 5, 4},
                         Bytes{MSGID_PLAYER_ENTERING_YOUR_MAP, 5, 1} + F32(32) + F32(48),
                         Bytes{MSGID_PLAYER_ENTERING_YOUR_MAP, 6, 0} + Str("Cy") + F32(8) + F32(9)}));
    EXPECT_EQ(network->other_players.at(5).map_id, 1);
    EXPECT_EQ(network->other_players.at(5).x, 32.0f);
    EXPECT_EQ(network->other_players.at(6).name, "Cy");
    EXPECT_EQ(network->other_players.at(6).map_id, 1);
}

TEST_F(In_Game_Test, AKnownPlayerTheServerPlacesStandingStopsItsWalk)
{
    struct Case {
        const char* what;
        Bytes message;
        float x, y;
    };
    const Case cases[] = {
        {"entering our map (73)", Bytes{MSGID_PLAYER_ENTERING_YOUR_MAP, 5, 1} + F32(1200) + F32(1000), 1200, 1000},
        {"listed standing where we arrive (72)",
         Bytes{MSGID_YOUR_ENTERING_A_MAP} + F32(1130) + F32(1060) + Bytes{0, 1} + Bytes{5, 1} + F32(1300) + F32(1050) +
             Bytes{0},
         1300, 1050},
    };
    // On the city's open plaza, walking east: nothing but the message can stop the walk.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Deliver({Joined(5, 1248, 1040, "Ann")}));
        Remote_Player& ann = network->other_players.at(5);
        ASSERT_TRUE(ann.Order_Walk(1700, 1040));
        ASSERT_TRUE(Deliver({c.message}));
        EXPECT_EQ(ann.x, c.x);
        EXPECT_EQ(ann.y, c.y);
        EXPECT_FALSE(ann.Walking()) << "the walk it had goes on from the new place";
        EXPECT_EQ(ann.vx, 0.0f);
        EXPECT_EQ(ann.vy, 0.0f);
        network->other_players.clear();
    }
}

TEST_F(In_Game_Test, ServerTextsAndChatReachTheChatWindow)
{
    ASSERT_TRUE(Deliver({Bytes{MSGID_SERVER_TEXT} + Str("Server going down"), Bytes{MSGID_CHAT_TEXT, 2} + Str("party")}));
    const auto& lines = The_Messages->chat_window.lines;
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "Server going down");
    EXPECT_EQ(lines[0].g, 1.0f);
    EXPECT_EQ(lines[0].r, 0.0f);
    EXPECT_EQ(lines[1].text, "party");
    EXPECT_EQ(lines[1].r, 0.2f);
}

// The server hands a player's chat line to everyone on the map, the speaker included.
TEST_F(In_Game_Test, PlayersChatLinesCarryTheSpeakersName)
{
    The_Player->player_id = 7;
    The_Player->name = "Rook";
    ASSERT_TRUE(Deliver({Joined(5, 1, 2, "Ann"), Bytes{MSGID_CHAT_TEXT, 0, 7} + Str("mine"),
                         Bytes{MSGID_CHAT_TEXT, 3, 5} + Str("hers")}));
    EXPECT_THAT(Chat_Window_Text(), HasSubstr("Rook: mine"));
    EXPECT_THAT(Chat_Window_Text(), HasSubstr("Ann: hers"));
}

TEST_F(In_Game_Test, PlayersChatLinesCarryTheirNameAndGoOverTheirHeadByType)
{
    ASSERT_TRUE(Deliver({Joined(5, 0, 0, "Ann"), Bytes{MSGID_CHAT_TEXT, 0, 5} + Str("hello"),
                         Bytes{MSGID_CHAT_TEXT, 3, 5} + Str("psst")}));
    const auto& lines = The_Messages->chat_window.lines;
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Ann: hello");
    EXPECT_EQ(lines[0].b, 1.0f);
    EXPECT_EQ(lines[0].r, 1.0f);
    EXPECT_EQ(lines[1].text, "Ann: psst");
    EXPECT_EQ(lines[1].r, 0.0f);
    EXPECT_EQ(lines[1].b, 1.0f);
    // Only the first went over her head, stamped with the time it arrived.
    const std::list<Chat_Item>& over_head = The_Messages->Chat_Items[5];
    ASSERT_EQ(over_head.size(), 1u);
    EXPECT_EQ(over_head.front().text, "hello");
    EXPECT_EQ(over_head.front().time, NOW);
}

TEST_F(In_Game_Test, AChatOf255CharactersArrivesWhole)
{
    const std::string text(255, 'w');
    ASSERT_TRUE(Deliver({Bytes{MSGID_CHAT_TEXT, 1} + Str(text)}));
    EXPECT_EQ(Chat_Window_Text().substr(0, 255), text);
    EXPECT_EQ(Chat_Window_Text().substr(255, 10), "delivered ");
}

struct Fatal_Case {
    const char* name;
    std::vector<Bytes> messages;
    const char* console; // regular expression over what the client printed
    const char* report;  // in the log
};

class In_Game_Fatal_Test : public In_Game_Test, public ::testing::WithParamInterface<Fatal_Case> {};

TEST_P(In_Game_Fatal_Test, EndsTheProgramWithItsReport)
{
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            Deliver_And_Run(GetParam().messages);
        },
        KilledBySignal(SIGABRT), GetParam().console);
    EXPECT_THAT(Read_Log_File(), HasSubstr(std::string(GetParam().report) + "\n\n"));
}

Bytes Reliability_Test(int values)
{
    Bytes message{MSGID_RELIABLITY_TEST};
    for (int i = 0; i < values; ++i)
        message.push_back(uint8_t(i));
    return message;
}

INSTANTIATE_TEST_SUITE_P(
    Messages, In_Game_Fatal_Test,
    ::testing::Values(
        Fatal_Case{"ReliabilityTestWith99Values", {Reliability_Test(99)}, "\n98 <----- value sent\n",
                   "TRIED TO READ() IN TOO MUCH OF MSGID_RELLIABILITY_TEST!!!"},
        Fatal_Case{"ReliabilityTestWith101Values", {Reliability_Test(101)}, "\n99 <----- value sent\n",
                   "DID NOT READ IN ALL OF MSGID_RELIABLITY_TEST!!!"},
        Fatal_Case{"ChatLongerThan255", {Bytes{MSGID_CHAT_TEXT, 1} + Str(std::string(256, 'w'))}, "",
                   "DID NOT READ IN ALL OF MSGID_CHAT_TEXT!!!   BITS LEFT IN PACKET: 8"},
        // The map byte of an unknown leaver stays unread: the end-of-packet test catches it.
        Fatal_Case{"UnknownPlayerLeaving", {{MSGID_PLAYER_LEAVING_YOUR_MAP, 9, 1}},
                   " GOT A PLAYER LEAVING YOUR MAP MESSAGE FROM A PLAYER NOT FOUND IN OUR LIST!!\n",
                   "DID NOT READ IN ALL OF A GIVEN PACKET!!! MSGID = 74  SIZE IN BYTES: 3"},
        Fatal_Case{"HitOnNobody", {{MSGID_HIT, 9, 1, 0}}, "", "COULD NOT FIND A PLAYER FROM NETWORK::GET_PLAYER()!!!"},
        Fatal_Case{"ChatFromNobody", {Bytes{MSGID_CHAT_TEXT, 0, 9} + Str("hi")}, "",
                   "TRYING TO GET A CHARACTERS NAME WHOS ID DOESN'T MATCH UP, INSIDE NET::GET_CHARACTERS_NAME"},
        Fatal_Case{"DisconnectOfNobody", {{MSGID_PLAYER_DISCONNECTED, 9}}, "",
                   "a player disconnected who's ID wasnt in our other_players registry!!!"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
