// The shared world over the wire of a real server on 127.0.0.1: the stamps of relayed moves and
// of the welcome on each receiver's clock, which its transport puts them on, and the play saved
// as it happens, which a server killed outright keeps. The world's rules are tested in-process
// (shared_world_test.cpp), and so is what the server around the world adds
// (shared_world_protocol_test.cpp).
#include "tests/server/server_process.h"
#include "tests/server/test_database.h"
#include "tests/server/world_players.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Nothing of that id arrives within the limit.
bool Nothing_Of(Protocol_Client& client, uint8_t id, std::chrono::milliseconds limit = 400ms)
{
    return !client.Next_With_Id(id, limit).has_value();
}

class Shared_World_Process : public Backend_Test, protected World_Players {
protected:
    // No evasion, so that every hit lands.
    void SetUp() override
    {
        if (!Have_Database())
            return;
        World_Test_Maps::Write(folder.path.string());
        server = std::make_unique<Server_Process>(database, folder.path.string(),
                                                  std::vector<std::string>{"--evade-percent", "0"});
    }

    std::unique_ptr<Protocol_Client> New_Client() override { return std::make_unique<Test_Client>(server->Port()); }
    Game_Store& Store() override
    {
        std::string error;
        if (!side_store)
            side_store = Game_Store::Open(database, error);
        if (!side_store)
            throw std::runtime_error(error);
        return *side_store;
    }
    void Wait_Out_The_Guard() override { std::this_thread::sleep_for(GUARD + 100ms); }

    std::unique_ptr<Server_Process> server;
    std::unique_ptr<Game_Store> side_store; // beside the server's own, for Enter
};

TEST_P(Shared_World_Process, AMoveIsRelayedStampedWithTheSendersIdToItsMapOnly)
{
    Player alice = Enter("Alice", CITY, 100, 100);
    Player bob = Enter("Bob", CITY, 300, 100);
    Player carol = Enter("Carol", HOUSE, 150, 150);
    Drain_All({&alice, &bob, &carol});

    alice.client->Send(Move_Bytes(100, 100, 200, 300));
    Message_Header header;
    auto relayed = Next_Of<To_Client::Player_Moving>(*bob.client, &header);
    ASSERT_TRUE(relayed.has_value());
    EXPECT_EQ(relayed->player_id, alice.id);
    EXPECT_FLOAT_EQ(relayed->x, 100);
    EXPECT_FLOAT_EQ(relayed->y, 100);
    EXPECT_EQ(relayed->target_x, 200);
    EXPECT_EQ(relayed->target_y, 300);
    // Stamped, and the stamp is on the receiver's clock: just now.
    ASSERT_TRUE(header.time_stamped);
    EXPECT_LT(int32_t(GetTime() - header.time_stamp), 1000);
    EXPECT_GE(int32_t(GetTime() - header.time_stamp), -50);

    EXPECT_TRUE(Nothing_Of(*carol.client, MSGID_PLAYER_MOVING));
    EXPECT_TRUE(Nothing_Of(*alice.client, MSGID_PLAYER_MOVING, 100ms));
}

TEST_P(Shared_World_Process, AWalkerIsListedWalkingInAStampedWelcome)
{
    Player alice = Enter("Alice", CITY, 100, 100);
    alice.client->Drain();
    // Bob's password checks come first: on a busy machine they can outlast Alice's walk.
    auto bob = std::make_unique<Test_Client>(server->Port());
    ASSERT_EQ(bob->Create_Account("Bob", "secret"), 0);
    ASSERT_EQ(bob->Log_In("Bob", "secret"), 0);
    ASSERT_EQ(bob->Create_Character("Bob"), 0);

    alice.client->Send(Move_Bytes(100, 100, 109, 600)); // straight down, 2.5 s of walking
    const auto sent = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(300ms);
    bob->Send(To_Server::Entering_World_Request{"Bob"});
    Message_Header header;
    auto welcome = Next_Of<To_Client::Welcome_To_The_Game>(*bob, &header);
    const auto walked_ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent).count();
    ASSERT_TRUE(welcome.has_value());
    EXPECT_TRUE(header.time_stamped);
    ASSERT_EQ(welcome->players.size(), 1u);
    const auto& listed = welcome->players[0];
    EXPECT_TRUE(listed.walking);
    EXPECT_NEAR(listed.vx, 0, 1);
    EXPECT_NEAR(listed.vy, 200, 1);
    EXPECT_EQ(listed.target_y, 600);
    // At 200 px/s from y = 100, for at least 300 ms and at most as long as the test waited.
    EXPECT_GT(listed.y, 100 + 0.2f * 300 - 5);
    EXPECT_LT(listed.y, 100 + 0.2f * float(walked_ms) + 5);
}

TEST_P(Shared_World_Process, AWalkAndAKillAreSavedAsTheyHappenSoThatAKilledServerKeepsThem)
{
    Player alice, bob;
    ASSERT_NO_FATAL_FAILURE(Alice_Kills_Bob(alice, bob));
    // The target, in whole pixels, is where her middle goes: 150 px down, to (100.5, 250.5), in 0.75 s.
    alice.client->Send(Move_Bytes(100, 100, 110, 269));
    const float walked_x = 110 - CHARACTER_WIDTH / 2, walked_y = 269 - CHARACTER_HEIGHT / 2;

    // Neither leaves nor is the server stopped: the rows change while they play.
    std::string error;
    auto store = Game_Store::Open(database, error);
    ASSERT_NE(store, nullptr) << error;
    const int64_t alice_account = store->Find_Account("Alice")->id, bob_account = store->Find_Account("Bob")->id;
    auto saved = [&] {
        const auto a = store->Find_Character(alice_account, "Alice");
        const auto b = store->Find_Character(bob_account, "Bob");
        return a && b && a->place.x == walked_x && a->place.y == walked_y && a->tally.kills == 1 && b->tally.deaths == 1;
    };
    // Far beyond the interval, for a loaded machine: the walk needs one round of saves.
    const auto limit = std::chrono::steady_clock::now() + 30s;
    while (!saved() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(saved()) << "the walk to (100.5, 250.5) and the kill were not saved while the players played";

    server->Stop(SIGKILL);
    store = Game_Store::Open(database, error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_EQ(store->Integrity_Check(), "ok");
    EXPECT_TRUE(saved());
}

ZORVA_ON_EVERY_BACKEND(Shared_World_Process);

} // namespace
