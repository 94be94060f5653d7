// The shared world through the game server in the test's own process: where the gate puts an
// arriving player down, and the tallies kept in the store across a restart. The world's rules
// alone are tested in shared_world_test.cpp; what needs the wire, in shared_world_process_test.cpp.
#include "tests/server/in_process_protocol.h"
#include "tests/server/world_players.h"

#include <cmath>

namespace {

using Maps = World_Test_Maps;

class Shared_World_Protocol : public In_Process_Protocol, protected World_Players {
protected:
    void SetUp() override
    {
        Maps::Write(folder.path.string());
        Start_World();
    }
    // On the test's maps, with no evasion, so that every hit lands; the same store again after
    // the first start.
    void Start_World() { Start({"--data-dir", folder.path.string(), "--evade-percent", "0"}); }

    std::unique_ptr<Protocol_Client> New_Client() override { return Connect(); }
    Game_Store& Store() override { return *server->store; }
    void Wait_Out_The_Guard() override
    {
        const uint32_t entered = GetTime();
        ASSERT_TRUE(Until([&] { return GetTime() - entered > uint32_t(GUARD.count()) + 100; }));
    }

    // The notices (chat types 1 and 2) the player gets until the line has been quiet for 400 ms
    // of the game's clock.
    std::vector<std::string> Notices(Player& p)
    {
        const Peer_Id peer = static_cast<Link_Client&>(*p.client).Peer();
        std::vector<std::string> texts;
        uint32_t heard_at = GetTime();
        Until([&] {
            while (auto chat = server->link.Next_Of<To_Client::Chat_Text>(peer)) {
                EXPECT_TRUE(chat->chat_type == 1 || chat->chat_type == 2) << chat->text;
                texts.push_back(chat->text);
                heard_at = GetTime();
            }
            return GetTime() - heard_at >= 400;
        });
        return texts;
    }
};

// Body boxes (x + 5 .. x + 19, y + 25 .. y + 37) of two players at these places touch.
bool Bodies_Touch(float ax, float ay, float bx, float by)
{
    return std::floor(ax) + 5 <= std::floor(bx) + 19 && std::floor(bx) + 5 <= std::floor(ax) + 19 &&
           std::floor(ay) + 25 <= std::floor(by) + 37 && std::floor(by) + 25 <= std::floor(ay) + 37;
}

TEST_P(Shared_World_Protocol, NobodyIsPutDownOnAnotherPlayer)
{
    Player alice = Enter("Alice", CITY, Maps::CITY_SPAWN_X, Maps::CITY_SPAWN_Y);
    EXPECT_FLOAT_EQ(alice.x, Maps::CITY_SPAWN_X) << "a free spot is kept";
    EXPECT_FLOAT_EQ(alice.y, Maps::CITY_SPAWN_Y);
    Player bob = Enter("Bob", CITY, Maps::CITY_SPAWN_X, Maps::CITY_SPAWN_Y);
    EXPECT_FALSE(Bodies_Touch(alice.x, alice.y, bob.x, bob.y)) << "Bob entered on Alice at " << bob.x << ", " << bob.y;
    EXPECT_LT(std::hypot(bob.x - alice.x, bob.y - alice.y), 40.0f) << "but next to where he wanted to be";
    auto joined = Next_Of<To_Client::New_Player_Joined>(*alice.client);
    ASSERT_TRUE(joined.has_value());
    EXPECT_FLOAT_EQ(joined->x, bob.x);
    EXPECT_FLOAT_EQ(joined->y, bob.y);

    // Both spawns taken: the dead stands again beside a spawn, not on whoever holds it.
    Player dave = Enter("Dave", CITY, Maps::SQUARE_SPAWN_X, Maps::SQUARE_SPAWN_Y);
    Player carol = Enter("Carol", CITY, 300, 400, 40); // one rocket from death
    Wait_Out_The_Guard();
    Drain_All({&alice, &bob, &carol, &dave});
    alice.client->Send(Shot_Bytes(2, alice.x + 5, alice.y + 10, carol.x + 9.5f, carol.y + 18.5f));
    auto died = Next_Of<To_Client::Player_Died>(*dave.client);
    ASSERT_TRUE(died.has_value());
    EXPECT_EQ(died->player_id, carol.id);
    for (const Player* other : {&alice, &bob, &dave})
        EXPECT_FALSE(Bodies_Touch(died->x, died->y, other->x, other->y))
            << "Carol stood again on " << other->name << " at " << died->x << ", " << died->y;
}

TEST_P(Shared_World_Protocol, KillsAndDeathsAreCountedAndKeptAcrossARestart)
{
    const std::vector<std::string> counted = {"In world main: 2 players", "Alice in The test city, 1 kill, 0 deaths",
                                              "Bob in The test city, 0 kills, 1 death"};
    {
        Player alice, bob;
        ASSERT_NO_FATAL_FAILURE(Alice_Kills_Bob(alice, bob));
        Drain_All({&alice, &bob});
        alice.client->Send(Chat_Bytes("/who"));
        EXPECT_EQ(Notices(alice), counted);
        // Stopped as the server stops on SIGINT or SIGTERM, with both still in the world.
        server->server->Shutdown();
    }
    Start_World();
    Player alice = Enter("Alice", CITY, 100, 100, 100, true);
    Player bob = Enter("Bob", CITY, 300, 100, 100, true);
    Drain_All({&alice, &bob});
    bob.client->Send(Chat_Bytes("/who"));
    EXPECT_EQ(Notices(bob), counted);
}

ZORVA_ON_EVERY_BACKEND(Shared_World_Protocol);

} // namespace
