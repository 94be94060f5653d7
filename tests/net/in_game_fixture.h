#pragma once
// What the tests of the in-game handlers share: the window, Messages, the local Player, the
// Map with the city loaded, a manual clock, and a Network connected to a Scripted_Server over
// 127.0.0.1. Deliver plays messages to the client and runs the Network's in-game step until
// the client has handled all of them.
#include "game/clock.h"
#include "net/network.h"
#include "tests/support/scripted_server.h"
#include "tests/support/test_window.h"

#include <memory>
#include <string>
#include <vector>

class Map;
class Player;

class In_Game_Test : public Windowed_Test {
protected:
    static constexpr uint32_t NOW = 50000;

    void SetUp() override;
    void TearDown() override;

    // The server sends the messages; the client's in-game step runs until it has handled them
    // (a server text that follows them reaches the chat window). False on a time-out.
    bool Deliver(const std::vector<Bytes>& messages);
    // The same without waiting for the end: for messages that end the program.
    void Deliver_And_Run(const std::vector<Bytes>& messages);

    // Texts of the chat window's lines, joined.
    static std::string Chat_Window_Text();
    // The local player stands at (x, y), open floor for 100 px to its right, and walks there:
    // 20 px in 0.1 s.
    static void Expect_Local_Player_To_Walk_From(float x, float y);

    Manual_Clock clock{NOW};
    Scripted_Server server;
    std::unique_ptr<Network> network;
    int deliveries = 0;
};

// A new player's message (its id, place and name).
Bytes Joined(uint8_t id, float x, float y, const std::string& name);
