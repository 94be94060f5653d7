// Entering the world against a scripted server over 127.0.0.1: the welcome places us, lists the
// players already there, loads the map and starts play.
#include "core/engine.h"
#include "core/sound_board.h"
#include "core/game_state.h"
#include "entities/npc.h"
#include "entities/player.h"
#include "entities/remote_player.h"
#include "gui/messages.h"
#include "net/message_ids.h"
#include "net/network_mediator.h"
#include "net/transport_client.h"
#include "net/transport_wire.h"
#include "tests/net/in_game_fixture.h"
#include "tests/net/raw_enet_peer.h"
#include "tests/net/waiting.h"
#include "world/map.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <functional>
#include <optional>
#include <ostream>
#include <thread>
#include <unistd.h>

namespace {

using ::testing::HasSubstr;
using ::testing::KilledBySignal;

struct Welcome_Player {
    uint8_t id;
    float x, y;
    bool walking;
    float vx, vy;
    std::string name;
    uint16_t target_x = 500, target_y = 600;
};

Bytes Welcome(uint8_t own_id, uint8_t map_id, float x, float y, const std::string& text,
              const std::vector<Welcome_Player>& players)
{
    Bytes message = Bytes{MSGID_WELCOME_TO_THE_GAME, own_id, map_id} + F32(x) + F32(y) + Str(text) +
                    Bytes{uint8_t(players.size())};
    for (const Welcome_Player& p : players) {
        message = message + Bytes{p.id} + F32(p.x) + F32(p.y) + Bytes{p.walking};
        if (p.walking)
            message = message + F32(p.vx) + F32(p.vy) + U16(p.target_x) + U16(p.target_y);
        message = message + Str(p.name);
    }
    return message;
}

Bytes Cut(Bytes message, size_t count)
{
    message.resize(message.size() - count);
    return message;
}

using Entering_World_Test = In_Game_Test;

TEST_F(Entering_World_Test, TheWelcomePlacesUsListsThePlayersAndStartsPlay)
{
    Game_State = GAME_STATE_CHARACTER_SELECTION;
    const int city_rows = The_Map->rows;
    server.Reply_To(MSGID_ENTERING_WORLD_REQUEST,
                    {Send(Time_Stamped(NOW - 200, Welcome(7, 2, 96, 128, "Welcome to Zorva",
                                                          {{4, 200, 64, true, 0, 200, "Walker"},
                                                           {5, 30, 40, false, 0, 0, "Stander"}})))});
    Network_Mediator::Send_Entering_World_Request("Rook");

    EXPECT_EQ(Game_State, GAME_STATE_IN_GAME);
    EXPECT_EQ(server.Received(), std::vector<Bytes>{Bytes{MSGID_ENTERING_WORLD_REQUEST} + Str("Rook")});
    // The welcome names no one for us: the name is the one we asked to play.
    EXPECT_EQ(The_Player->name, "Rook");
    EXPECT_EQ(The_Player->player_id, 7);
    EXPECT_EQ(The_Player->map_id, 2);
    EXPECT_EQ(The_Player->x, 96.0f);
    EXPECT_EQ(The_Player->y, 128.0f);
    EXPECT_NE(The_Map->rows, city_rows); // the building is loaded

    const Remote_Player& walker = network->other_players.at(4);
    EXPECT_EQ(walker.name, "Walker");
    EXPECT_EQ(walker.x, 200.0f);
    EXPECT_NEAR(walker.y, 104.0f, 1e-3); // 200 ms at 200 px/s, down the building's open floor
    EXPECT_EQ(walker.map_id, 2);
    const Remote_Player& stander = network->other_players.at(5);
    EXPECT_EQ(stander.x, 30.0f);
    EXPECT_EQ(stander.y, 40.0f);
    EXPECT_EQ(stander.map_id, 2);

    ASSERT_FALSE(The_Messages->chat_window.lines.empty());
    const Chat_Line& line = The_Messages->chat_window.lines.back();
    EXPECT_EQ(line.text, "Welcome to Zorva");
    EXPECT_EQ(line.r, 0.0f);
    EXPECT_EQ(line.g, 1.0f);
}

// The welcome's walkers are caught up on the building they walk on, loaded after the welcome, as
// the server walks them in 10 ms steps: however old the welcome (without a stamp the time since
// is the whole clock), one ends on its target 100 px away, one at the wall 50 px ahead of it.
TEST_F(Entering_World_Test, TheWelcomesWalkersEndOnTheirTargetOrAtTheFirstWall)
{
    // Building 2's row 5 (y 160..191) is open from column 1 to 16; column 17 (x 544) is wall.
    const std::vector<Welcome_Player> walkers = {{4, 100, 150, true, 200, 0, "To_Target", 210, 168},
                                                 {5, 475, 150, true, 200, 0, "To_Wall", 700, 168}};
    const struct {
        const char* what;
        Bytes welcome;
    } cases[] = {
        {"stamped 10 s ago", Time_Stamped(NOW - 10000, Welcome(7, 2, 96, 256, "Welcome", walkers))},
        {"no stamp", Welcome(7, 2, 96, 256, "Welcome", walkers)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Game_State = GAME_STATE_CHARACTER_SELECTION;
        server.Reply_To(MSGID_ENTERING_WORLD_REQUEST, {Send(c.welcome)});
        Network_Mediator::Send_Entering_World_Request("Rook");
        ASSERT_EQ(Game_State, GAME_STATE_IN_GAME);

        const Remote_Player& on_target = network->other_players.at(4);
        EXPECT_FLOAT_EQ(on_target.x, 210 - 9.5f);
        EXPECT_FLOAT_EQ(on_target.y, 168 - 18.5f);
        EXPECT_FALSE(on_target.Walking());
        const Remote_Player& at_wall = network->other_players.at(5);
        EXPECT_FLOAT_EQ(at_wall.x, 544 - 19 - 1);
        EXPECT_FLOAT_EQ(at_wall.y, 150);
        EXPECT_FALSE(at_wall.Walking());
    }
}

// A welcome that puts us off the map, or nowhere, is not taken: we stay where we were, on the
// map, and can still walk.
TEST_F(Entering_World_Test, AWelcomeOffTheMapLeavesUsWhereWeWereAndAbleToWalk)
{
    const struct {
        const char* what;
        float x, y;
    } places[] = {{"NaN", NAN, 500}, {"infinite", -INFINITY, 500}, {"huge", 500, 1e20f}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.what);
        The_Player->x = 1248; // the city's plaza, open 100 px to the right
        The_Player->y = 1040;
        Game_State = GAME_STATE_CHARACTER_SELECTION;
        server.Reply_To(MSGID_ENTERING_WORLD_REQUEST, {Send(Welcome(7, 0, place.x, place.y, "Welcome", {}))});
        ::testing::internal::CaptureStdout();
        Network_Mediator::Send_Entering_World_Request("Rook");
        EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr(" <--- X,Y for us off the map"));
        ASSERT_EQ(Game_State, GAME_STATE_IN_GAME);
        Expect_Local_Player_To_Walk_From(1248, 1040);
    }
}

// Only play makes a sound: the welcome opens the sound device, before the first pass of play.
TEST_F(Entering_World_Test, TheWelcomeOpensTheSoundDevice)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1); // a device that always opens
    ASSERT_TRUE(The_Sound_Board.Silent()) << "nothing before play should have opened the sound device";
    Game_State = GAME_STATE_CHARACTER_SELECTION;
    server.Reply_To(MSGID_ENTERING_WORLD_REQUEST, {Send(Welcome(7, 0, 96, 128, "Welcome", {}))});
    Network_Mediator::Send_Entering_World_Request("Rook");

    EXPECT_EQ(Game_State, GAME_STATE_IN_GAME);
    EXPECT_FALSE(The_Sound_Board.Silent());
    The_Sound_Board.Close();
}

TEST_F(Entering_World_Test, WhatFollowsTheWelcomeAtOnceIsLeftToTheGame)
{
    Game_State = GAME_STATE_CHARACTER_SELECTION;
    server.Reply_To(MSGID_ENTERING_WORLD_REQUEST,
                    {Send(Welcome(7, 0, 96, 128, "Welcome", {})),
                     Send(Bytes{MSGID_SERVER_TEXT} + Str("Message of the day"))});
    Network_Mediator::Send_Entering_World_Request("Rook");

    EXPECT_EQ(Game_State, GAME_STATE_IN_GAME);
    ASSERT_TRUE(Deliver({}));
    EXPECT_THAT(Chat_Window_Text(), HasSubstr("Message of the day"));
}

// What a stay cut off by a lost connection leaves: the old map's NPCs, a walk, players we knew,
// texts over heads and a chat line being typed. The next entering keeps none of it.
TEST_F(Entering_World_Test, EnteringAgainStartsFromACleanWorld)
{
    const size_t city_npcs = Npcs.size();
    ASSERT_GT(city_npcs, 0u);
    ASSERT_TRUE(Deliver({Joined(5, 1, 2, "Old"), Joined(9, 3, 4, "Gone")}));
    ASSERT_TRUE(The_Player->Order_Walk(900, 900));
    The_Messages->Chat_Items[9].push_back(Chat_Item{9, NOW, "bye"});
    The_Messages->chat_window.input.focused = true;
    server.Reply_To(MSGID_ENTERING_WORLD_REQUEST,
                    {Send(Welcome(7, 0, 0, 0, "hi",
                                  {{4, 10, 10, false, 0, 0, "A"}, {5, 20, 20, false, 0, 0, "New"}}))});
    Network_Mediator::Send_Entering_World_Request("Rook");

    EXPECT_EQ(Npcs.size(), city_npcs) << "the city's NPCs stood twice";
    EXPECT_FALSE(The_Player->Walking()) << "the cut-off walk went on";
    ASSERT_EQ(network->other_players.size(), 2u);
    EXPECT_EQ(network->other_players.at(5).name, "New");
    EXPECT_EQ(network->other_players.at(5).x, 20.0f);
    EXPECT_EQ(network->other_players.at(4).name, "A");
    EXPECT_TRUE(The_Messages->Chat_Items.empty());
    EXPECT_FALSE(The_Messages->chat_window.input.focused);
}

TEST_F(Entering_World_Test, ALostConnectionLeavesForTheDisconnectedScreen)
{
    Game_State = GAME_STATE_CHARACTER_SELECTION;
    server.Reply_To(MSGID_ENTERING_WORLD_REQUEST, {Drop_Client()});
    Network_Mediator::Send_Entering_World_Request("Rook");
    EXPECT_EQ(Game_State, GAME_STATE_DISCONNECTED);
    EXPECT_EQ(The_Player->name, "");
}

// A welcome the reader would take whole (every name within its limit) but longer than any packet
// may be: 255 walking players with the longest names.
Bytes Welcome_Too_Large_To_Arrive()
{
    std::vector<Welcome_Player> players;
    for (int id = 0; id < 255; ++id)
        players.push_back({uint8_t(id), 10, 10, true, 1, 1, std::string(255, char('a' + id % 26))});
    return Welcome(7, 0, 96, 128, "Welcome", players);
}

// A bare ENet server that answers the entering request with that welcome and keeps the connection
// up for a minute, however long the client leaves the welcome unacknowledged.
class Oversized_Welcome_Server {
public:
    Oversized_Welcome_Server() : thread([this] { Run(); }) {}
    ~Oversized_Welcome_Server()
    {
        stopping = true;
        thread.join();
    }
    uint16_t Port() const { return host.Port(); }
    // The welcome went out and a ping sent after it came back answered: the client has had it.
    bool Welcome_Had_Its_Chance() const { return answered_after_welcome; }

private:
    static constexpr uint32_t MARK = 0x5E1C03E;

    void Run()
    {
        ENetPeer* client = nullptr;
        auto last_mark = std::chrono::steady_clock::time_point{};
        while (!stopping) {
            std::optional<Raw_Event> event = host.Next_Event(5);
            if (event && event->type == ENET_EVENT_TYPE_CONNECT)
                enet_peer_timeout(event->peer, 0, 60000, 60000);
            if (event && event->type == ENET_EVENT_TYPE_RECEIVE) {
                if (event->channel == APPLICATION_CHANNEL && !event->bytes.empty() &&
                    event->bytes[0] == MSGID_ENTERING_WORLD_REQUEST) {
                    host.Send(event->peer, APPLICATION_CHANNEL, Welcome_Too_Large_To_Arrive(), ENET_PACKET_FLAG_RELIABLE);
                    client = event->peer;
                }
                const auto clock = Read_Clock_Message(event->bytes.data(), event->bytes.size());
                if (event->channel == CLOCK_CHANNEL && clock && clock->kind == CLOCK_PONG && clock->sent_clock == MARK)
                    answered_after_welcome = true;
            }
            // Resent now and then: a ping that shares a datagram with a refused fragment is lost.
            const auto now = std::chrono::steady_clock::now();
            if (client && !answered_after_welcome && now - last_mark > std::chrono::milliseconds(50)) {
                host.Send(client, CLOCK_CHANNEL, Make_Clock_Ping(MARK), ENET_PACKET_FLAG_UNSEQUENCED);
                last_mark = now;
            }
        }
    }

    Raw_Enet_Peer host{true};
    std::atomic<bool> stopping = false;
    std::atomic<bool> answered_after_welcome = false;
    std::thread thread; // last: it starts once the rest is built
};

// The in-game fixture's clock only moves when told. Each waiting frame moves it on a quarter of a
// second, once the welcome has had its chance to arrive; three transport time-outs later the
// person quits, which is what ends a wait that has no time-out of its own.
struct Waiting_Clock {
    static constexpr uint32_t STEP_MS = 250;
    static constexpr uint32_t GIVE_UP_MS = 3 * PEER_TIMEOUT_MAXIMUM_MS;

    Manual_Clock* clock = nullptr;
    uint32_t started = 0;
    std::function<bool()> welcome_had_its_chance;
    std::chrono::steady_clock::time_point chance_deadline;
    bool quit_pushed = false;

    static Waiting_Clock current;
    static void On_Frame(const Network_Mediator::Waiting_Frame&)
    {
        Waiting_Clock& c = current;
        if (!c.welcome_had_its_chance() && std::chrono::steady_clock::now() < c.chance_deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return;
        }
        c.clock->Advance(STEP_MS);
        if (!c.quit_pushed && c.clock->Now() - c.started > GIVE_UP_MS) {
            Push_Quit();
            c.quit_pushed = true;
        }
    }
};
Waiting_Clock Waiting_Clock::current;

class Entering_World_Wait_Test;

struct Unanswered_Case {
    const char* name;
    // Readies the server the client waits on; answers whether the welcome has had its chance.
    std::function<bool()> (*serve)(Entering_World_Wait_Test& test);
};

void PrintTo(const Unanswered_Case& c, std::ostream* out) { *out << c.name; }

class Entering_World_Wait_Test : public In_Game_Test, public ::testing::WithParamInterface<Unanswered_Case> {
public:
    using In_Game_Test::network;
    using In_Game_Test::server;

    void TearDown() override
    {
        Network_Mediator::Set_Waiting_Frame_Observer(nullptr);
        Waiting_Clock::current = {};
        The_Engine->quit = false;
        In_Game_Test::TearDown();
        oversized.reset();
    }

    std::optional<Oversized_Welcome_Server> oversized;
};

// The server keeps the connection and the welcome never reaches the program: the wait has no
// time-out; it goes on, connected, until the person quits, and leaves the state as it was.
TEST_P(Entering_World_Wait_Test, WaitsPastAnyTimeOutUntilThePersonQuits)
{
    Game_State = GAME_STATE_CHARACTER_SELECTION;
    std::function<bool()> had_its_chance = GetParam().serve(*this);
    ASSERT_TRUE(network->client->IsConnected());
    Waiting_Clock::current = {&clock, clock.Now(), had_its_chance,
                              std::chrono::steady_clock::now() + std::chrono::seconds(10), false};
    Network_Mediator::Set_Waiting_Frame_Observer(Waiting_Clock::On_Frame);

    Network_Mediator::Send_Entering_World_Request("Rook");

    EXPECT_TRUE(had_its_chance());
    EXPECT_TRUE(Waiting_Clock::current.quit_pushed) << "the wait ended before the person quit";
    EXPECT_TRUE(The_Engine->quit);
    EXPECT_EQ(Game_State, GAME_STATE_CHARACTER_SELECTION);
    EXPECT_TRUE(network->client->IsConnected()) << "the client dropped the connection";
    EXPECT_TRUE(network->other_players.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Welcomes, Entering_World_Wait_Test,
    ::testing::Values(
        Unanswered_Case{"NeverSent",
                        [](Entering_World_Wait_Test& test) -> std::function<bool()> {
                            return [&test] { return !test.server.Received().empty(); };
                        }},
        // The transport refuses a packet over its size: nothing of it is handed over, while the
        // connection itself stays up.
        Unanswered_Case{"TooLargeToArrive",
                        [](Entering_World_Wait_Test& test) -> std::function<bool()> {
                            test.oversized.emplace();
                            test.network->client->Connect("127.0.0.1", test.oversized->Port(), 0, 0, 0);
                            Eventually([&test] { return test.network->client->IsConnected(); });
                            return [&test] { return test.oversized->Welcome_Had_Its_Chance(); };
                        }}),
    [](const auto& info) { return std::string(info.param.name); });

struct Fatal_Case {
    const char* name;
    Bytes reply;
    const char* console;
    const char* report;
};

class Entering_World_Fatal_Test : public In_Game_Test, public ::testing::WithParamInterface<Fatal_Case> {};

TEST_P(Entering_World_Fatal_Test, EndsTheProgramWithItsReport)
{
    server.Reply_To(MSGID_ENTERING_WORLD_REQUEST, {Send(GetParam().reply)});
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            Network_Mediator::Send_Entering_World_Request("Rook");
        },
        KilledBySignal(SIGABRT), GetParam().console);
    EXPECT_THAT(Read_Log_File(), HasSubstr(std::string(GetParam().report) + "\n\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Replies, Entering_World_Fatal_Test,
    ::testing::Values(
        Fatal_Case{"WelcomeWithAnExtraByte", Welcome(7, 0, 1.5f, 2, "hi", {}) + Bytes{0},
                   "\n1.5 2 <--- X,Y received when entering game\n8 <--- number of unread bits\n",
                   "DID NOT READ IN ALL OF PACKET INSIDE Network_Mediator::Send_Entering_World_Request()!!!"},
        // Ends inside the walker's vx: the name, both targets, vy and half of vx are missing.
        Fatal_Case{"WelcomeCutInARecord", Cut(Welcome(7, 0, 0, 0, "hi", {{4, 1, 1, true, 1, 1, "A"}}), 3 + 4 + 4 + 2),
                   "\n0 0 <--- X,Y received when entering game\n",
                   "READ() IS READING IN TOO MUCH FROM A MSGID_WELCOME_TO_THE_GAME PACKET!!"},
        // The largest packet that arrives: the text is read up to its limit (255 zero bytes), the
        // next zero is the count, and the 65267 bytes left over are refused.
        Fatal_Case{"LargestWelcomeWithATextPastItsLimit",
                   Welcome(7, 0, 1.5f, 2, std::string(MAXIMUM_PACKET_SIZE - 14, '\0'), {}),
                   "\n1.5 2 <--- X,Y received when entering game\n522136 <--- number of unread bits\n",
                   "DID NOT READ IN ALL OF PACKET INSIDE Network_Mediator::Send_Entering_World_Request()!!!"},
        Fatal_Case{"WelcomeWithoutCount", Bytes{MSGID_WELCOME_TO_THE_GAME, 7, 0} + F32(0) + F32(0) + Str("hi"), "",
                   "READ() IS READING IN TOO MUCH FROM A MSGID_WELCOME_TO_THE_GAME PACKET!!"},
        Fatal_Case{"StampCutShort", {ID_TIMESTAMP, 1, 2}, "", "READ() IS READING IN TOO MUCH FROM Send_Entering_World_Request()!!"},
        Fatal_Case{"GameMessageBeforeTheWelcome", {MSGID_MISSED, 1}, "",
                   "UNHANDLED MESSAGE INSIDE PROCESS_SYSTEM_MESSAGE()! MSGID = 76 Bits In Packet: 16"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
