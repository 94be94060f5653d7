/*
 * Sets up a client in play against a scripted server and drives it by hand. SetUp puts the globals
 * in a known state before connecting the Network. Tests then queue server messages with Deliver or
 * Deliver_And_Run, which pump Network::Update on the test's own thread, so results can be read
 * from the globals once they return. Game time comes from the manual clock, while time-outs use
 * the real steady clock.
 */
#include "tests/net/in_game_fixture.h"

#include "core/engine.h"
#include "core/frame_time.h"
#include "core/game_state.h"
#include "entities/player.h"
#include "gui/messages.h"
#include "net/message_ids.h"
#include "net/transport_client.h"
#include "world/camera.h"
#include "world/map.h"
#include "world/world.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {
constexpr auto DELIVERY_TIME_OUT = std::chrono::seconds(5);
}

void In_Game_Test::SetUp()
{
    Windowed_Test::SetUp();
    Share_Working_Directory_With_Death_Tests();
    Set_Clock_Source(&clock);
    Current_Time = clock.Now();
    Time_Step = 0.0f; // remote players stand where the messages put them
    Camera_X = Camera_Y = 0;
    if (The_Messages == nullptr)
        new Messages();
    if (The_Player == nullptr)
        The_Player = new Player();
    The_Player->persistent = true;
    if (The_Map == nullptr)
        new Map();
    The_Map->persistent = true;
    The_Map->Load_Map(0);
    The_Player->map_id = 0;
    Game_State = GAME_STATE_IN_GAME;
    network = std::make_unique<Network>();
    ASSERT_TRUE(Connect_Client(*network->client, server));
}

void In_Game_Test::TearDown()
{
    network.reset();
    glFinish();
    The_World.Clear();
    // The clock is a member of this fixture, so the global source must let go of it before the
    // fixture is destroyed.
    Set_Clock_Source(nullptr);
}

bool In_Game_Test::Deliver(const std::vector<Bytes>& messages)
{
    // The number keeps a mark from an earlier call from ending this wait: the second call looks
    // for "delivered 2" while "delivered 1" may still be in the chat.
    const std::string mark = "delivered " + std::to_string(++deliveries);
    std::vector<Server_Step> steps;
    for (const Bytes& message : messages)
        steps.push_back(Send(message));
    steps.push_back(Send(Bytes{MSGID_SERVER_TEXT} + Str(mark)));
    server.Play(steps);
    const auto deadline = std::chrono::steady_clock::now() + DELIVERY_TIME_OUT;
    while (Chat_Window_Text().find(mark) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        network->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void In_Game_Test::Deliver_And_Run(const std::vector<Bytes>& messages)
{
    std::vector<Server_Step> steps;
    for (const Bytes& message : messages)
        steps.push_back(Send(message));
    server.Play(steps);
    const auto deadline = std::chrono::steady_clock::now() + DELIVERY_TIME_OUT;
    // With no mark to look for, this runs the full five seconds unless an Update ends the process.
    while (std::chrono::steady_clock::now() < deadline) {
        network->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string In_Game_Test::Chat_Window_Text()
{
    std::string text;
    for (const Chat_Line& line : The_Messages->chat_window.lines)
        text += line.text;
    return text;
}

Bytes Joined(uint8_t id, float x, float y, const std::string& name)
{
    return Bytes{MSGID_NEW_PLAYER_JOINED, id} + F32(x) + F32(y) + Str(name);
}

void In_Game_Test::Expect_Local_Player_To_Walk_From(float x, float y)
{
    EXPECT_EQ(The_Player->x, x);
    EXPECT_EQ(The_Player->y, y);
    // The target is for the player's middle, hence the half sizes: the corner heads for x + 100, y
    // unchanged.
    ASSERT_TRUE(The_Player->Order_Walk(x + The_Player->width * 0.5f + 100, y + The_Player->height * 0.5f));
    Time_Step = 0.1f;
    The_Player->Move_To_Target(Time_Step);
    // Back to zero, so later Updates don't carry the walk further.
    Time_Step = 0.0f;
    EXPECT_NEAR(The_Player->x, x + 20, 1e-3) << "20 px in 0.1 s";
}
