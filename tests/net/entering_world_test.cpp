// Entering the world against a scripted server over 127.0.0.1: the welcome places us, lists the
// players already there, loads the map and starts play.
#include "core/game_state.h"
#include "entities/npc.h"
#include "entities/player.h"
#include "entities/remote_player.h"
#include "gui/messages.h"
#include "net/message_ids.h"
#include "net/network_mediator.h"
#include "tests/net/in_game_fixture.h"
#include "world/map.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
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
};

Bytes Welcome(uint8_t own_id, uint8_t map_id, float x, float y, const std::string& text,
              const std::vector<Welcome_Player>& players)
{
    Bytes message = Bytes{MSGID_WELCOME_TO_THE_GAME, own_id, map_id} + F32(x) + F32(y) + Str(text) +
                    Bytes{uint8_t(players.size())};
    for (const Welcome_Player& p : players) {
        message = message + Bytes{p.id} + F32(p.x) + F32(p.y) + Bytes{p.walking};
        if (p.walking)
            message = message + F32(p.vx) + F32(p.vy) + U16(500) + U16(600);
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
                                                          {{4, 0, 200, true, 0, 200, "Walker"},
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
    EXPECT_EQ(walker.x, 0.0f);
    EXPECT_NEAR(walker.y, 240.0f, 1e-3); // 200 ms at 200 px/s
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
        Fatal_Case{"WelcomeWithoutCount", Bytes{MSGID_WELCOME_TO_THE_GAME, 7, 0} + F32(0) + F32(0) + Str("hi"), "",
                   "READ() IS READING IN TOO MUCH FROM A MSGID_WELCOME_TO_THE_GAME PACKET!!"},
        Fatal_Case{"StampCutShort", {ID_TIMESTAMP, 1, 2}, "", "READ() IS READING IN TOO MUCH FROM Send_Entering_World_Request()!!"},
        Fatal_Case{"GameMessageBeforeTheWelcome", {MSGID_MISSED, 1}, "",
                   "UNHANDLED MESSAGE INSIDE PROCESS_SYSTEM_MESSAGE()! MSGID = 76 Bits In Packet: 16"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
