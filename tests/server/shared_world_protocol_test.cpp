// The shared world over the wire: a real server on 127.0.0.1 and clients that speak the catalogue.
// The world's rules are tested in-process (shared_world_test.cpp); these are what the wire and
// the server around the world add: the stamps of relayed moves and of the welcome on each
// receiver's clock, where the gate puts an arriving player down, and the tallies kept in the
// store across a restart.
#include "tests/server/server_process.h"
#include "tests/server/test_database.h"
#include "tests/server/test_client.h"
#include "tests/server/world_test_maps.h"

#include "net/clock.h"
#include "server/store/game_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <csignal>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Maps = World_Test_Maps;

constexpr uint8_t CITY = 0, HOUSE = 1;

struct Player {
    std::unique_ptr<Test_Client> client;
    std::string name;
    uint8_t id = 0;
    float x = 0, y = 0;
};

// The next message of that type (others skipped), with its header.
template <typename Message>
std::optional<Message> Next_Of(Test_Client& client, Message_Header* header = nullptr, std::chrono::milliseconds limit = 3s)
{
    auto bytes = client.Next_With_Id(Message::ID, limit);
    if (!bytes)
        return std::nullopt;
    if (header) {
        Bit_Reader in(bytes->data(), bytes->size());
        Read_Header(in, *header);
    }
    return Read_As<Message>(*bytes);
}

// Nothing of that id arrives within the limit.
bool Nothing_Of(Test_Client& client, uint8_t id, std::chrono::milliseconds limit = 400ms)
{
    return !client.Next_With_Id(id, limit).has_value();
}

// Everything that is on its way, until the line is quiet.
void Drain(Test_Client& client)
{
    while (client.Next(150ms)) {
    }
}

Bytes Move_Bytes(float x, float y, float target_x, float target_y)
{
    Bit_Stream stream;
    std::string error;
    EXPECT_TRUE(Build_Player_Moving(stream, GetTime(), x, y, target_x, target_y, error)) << error;
    return stream.Bytes();
}

Bytes Shot_Bytes(uint8_t kind, float spawn_x, float spawn_y, float aim_x, float aim_y)
{
    Bit_Stream stream;
    Build_Weapon_Fired(stream, GetTime(), kind, spawn_x, spawn_y, aim_x, aim_y);
    return stream.Bytes();
}

Bytes Chat_Bytes(const std::string& text)
{
    Bit_Stream stream;
    Build_Chat_Text(stream, text.c_str());
    return stream.Bytes();
}

class Shared_World_Protocol : public ::testing::TestWithParam<Test_Backend> {
protected:
    // No evasion by default, so that every hit lands.
    void SetUp() override { Start("zorva.db", 0); }

    // A server with its own database in the test's folder.
    void Start(const std::string& database_name, int evade_percent)
    {
        Maps::Write(folder.path.string());
        server.reset();
        // A name already used is the same database again, as the same file would be.
        std::string& named = databases[database_name];
        if (named.empty()) {
            std::string why;
            named = New_Test_Database(GetParam(), folder, database_name, why);
            if (named.empty())
                GTEST_SKIP() << why;
        }
        database = named;
        server = std::make_unique<Server_Process>(database, folder.path.string(),
                                                  std::vector<std::string>{"--evade-percent", std::to_string(evade_percent)});
    }

    // A player who entered the world on map_id at (x, y) with that health; a new account and
    // character unless it played before on this database.
    Player Enter(const std::string& name, uint8_t map_id, float x, float y, int32_t health = 100,
                 bool played_before = false)
    {
        Player player;
        player.name = name;
        player.client = std::make_unique<Test_Client>(server->Port());
        if (!played_before) {
            EXPECT_EQ(player.client->Create_Account(name, "secret"), 0);
        }
        EXPECT_EQ(player.client->Log_In(name, "secret"), 0);
        if (!played_before) {
            EXPECT_EQ(player.client->Create_Character(name), 0);
        }
        {
            std::string error;
            auto store = Game_Store::Open(database, error);
            EXPECT_NE(store, nullptr) << error;
            auto character = store->Find_Character(store->Find_Account(name)->id, name);
            EXPECT_TRUE(store->Save_Character(character->id, {map_id, x, y}, health));
        }
        player.client->Send(To_Server::Entering_World_Request{name});
        auto welcome = Next_Of<To_Client::Welcome_To_The_Game>(*player.client);
        EXPECT_TRUE(welcome.has_value()) << name;
        player.x = x;
        player.y = y;
        if (welcome) {
            player.id = welcome->player_id;
            EXPECT_EQ(welcome->map_id, map_id);
            player.x = welcome->x; // where the server put it down
            player.y = welcome->y;
        }
        return player;
    }

    void Drain_All(std::initializer_list<Player*> players)
    {
        for (Player* player : players)
            Drain(*player->client);
    }

    // Past the time after entering in which no hit lands.
    static void Wait_Out_The_Guard() { std::this_thread::sleep_for(GUARD + 100ms); }
    static constexpr std::chrono::milliseconds GUARD{2000};

    // The notices (chat types 1 and 2) the player gets until the line is quiet.
    static std::vector<std::string> Notices(Player& p)
    {
        std::vector<std::string> texts;
        while (auto chat = Next_Of<To_Client::Chat_Text>(*p.client, nullptr, 400ms)) {
            EXPECT_TRUE(chat->chat_type == 1 || chat->chat_type == 2) << chat->text;
            texts.push_back(chat->text);
        }
        return texts;
    }

    // Alice enters at (100, 100) and Bob at (300, 100) with 40 health; one rocket of hers kills him.
    void Alice_Kills_Bob(Player& alice, Player& bob)
    {
        alice = Enter("Alice", CITY, 100, 100);
        bob = Enter("Bob", CITY, 300, 100, 40);
        Wait_Out_The_Guard();
        Drain_All({&alice, &bob});
        alice.client->Send(Shot_Bytes(2, 105, 110, 309.5f, 118.5f));
        ASSERT_TRUE(Next_Of<To_Client::Player_Died>(*alice.client).has_value());
    }

    Temp_Folder folder;
    std::string database;
    std::map<std::string, std::string> databases; // by the name Start was given
    std::unique_ptr<Server_Process> server;
};

TEST_P(Shared_World_Protocol, AMoveIsRelayedStampedWithTheSendersIdToItsMapOnly)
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

TEST_P(Shared_World_Protocol, AWalkerIsListedWalkingInAStampedWelcome)
{
    Player alice = Enter("Alice", CITY, 100, 100);
    Drain(*alice.client);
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
        // Stopped as an operator stops it, with both still in the world.
        server->Stop(SIGINT);
    }
    Start("zorva.db", 0);
    Player alice = Enter("Alice", CITY, 100, 100, 100, true);
    Player bob = Enter("Bob", CITY, 300, 100, 100, true);
    Drain_All({&alice, &bob});
    bob.client->Send(Chat_Bytes("/who"));
    EXPECT_EQ(Notices(bob), counted);
}

TEST_P(Shared_World_Protocol, AWalkAndAKillAreSavedAsTheyHappenSoThatAKilledServerKeepsThem)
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

ZORVA_ON_EVERY_BACKEND(Shared_World_Protocol);

} // namespace
