// The shared world over the wire: a real server on 127.0.0.1 and clients that speak the catalogue.
#include "tests/server/server_process.h"
#include "tests/server/temp_folder.h"
#include "tests/server/test_client.h"
#include "tests/server/world_test_maps.h"

#include "net/clock.h"
#include "server/game_store.h"
#include "world/map_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <fstream>
#include <sstream>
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

class Shared_World_Protocol : public ::testing::Test {
protected:
    // No evasion by default, so that every hit lands.
    void SetUp() override { Start("zorva.db", 0); }

    // A server with its own database in the test's folder.
    void Start(const std::string& database_name, int evade_percent)
    {
        Maps::Write(folder.path.string());
        server.reset();
        database = folder.File(database_name);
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

    Temp_Folder folder;
    std::string database;
    std::unique_ptr<Server_Process> server;
};

TEST_F(Shared_World_Protocol, AMoveIsRelayedStampedWithTheSendersIdToItsMapOnly)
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

TEST_F(Shared_World_Protocol, AnImplausibleReportIsRelayedFromTheServersPosition)
{
    struct Case {
        const char* what;
        float from_x, from_y;
        bool walks_first;   // ordered toward (600, 118.5) first, then reports after wait_ms
        int wait_ms;
        float reported_x, reported_y;
        const char* logged; // the report as the warning shows it
        float server_x_low, server_x_high; // where the server has Alice meanwhile
    };
    const Case cases[] = {
        {"a jump across the map", 100, 100, false, 0, 700, 500, "(700, 500)", 100, 100},
        // The wall at column 15 stops the walk at x = 480 - 19 - 1.
        {"a walk through the wall", 440, 100, true, 400, 516, 100, "(516, 100)", 460, 460},
        {"faster than walking", 100, 100, true, 200, 200, 100, "(200, 100)", 130, 170},
        {"not a number", 100, 100, false, 0, NAN, -INFINITY, "(nan, -inf)", 100, 100},
        {"beyond every integer", 100, 100, false, 0, 1e30f, 100, "(1000000015047466219876688855040, 100)", 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(std::string(c.what) + ".db", 0);
        Player alice = Enter("Alice", CITY, c.from_x, c.from_y);
        Player bob = Enter("Bob", CITY, 100, 300);
        Drain_All({&alice, &bob});
        if (c.walks_first) {
            alice.client->Send(Move_Bytes(c.from_x, c.from_y, 600, 118.5f));
            ASSERT_TRUE(Next_Of<To_Client::Player_Moving>(*bob.client).has_value());
            std::this_thread::sleep_for(std::chrono::milliseconds(c.wait_ms));
        }

        alice.client->Send(Move_Bytes(c.reported_x, c.reported_y, 300, 300));
        auto relayed = Next_Of<To_Client::Player_Moving>(*bob.client);
        ASSERT_TRUE(relayed.has_value());
        EXPECT_EQ(relayed->player_id, alice.id);
        EXPECT_GE(relayed->x, c.server_x_low - 1);
        EXPECT_LE(relayed->x, c.server_x_high + 1);
        EXPECT_NEAR(relayed->y, c.from_y, 1.0);
        EXPECT_EQ(relayed->target_x, 300);
        EXPECT_TRUE(server->Wait_For_Line("reported " + std::string(c.logged)));
        EXPECT_TRUE(server->Wait_For_Line("relayed from the server's position"));
    }
}

TEST_F(Shared_World_Protocol, AWalkerIsListedWalkingInAStampedWelcome)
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

TEST_F(Shared_World_Protocol, WalkingThroughTheCityDoorChangesMap)
{
    Player alice = Enter("Alice", CITY, Maps::DOOR_ARRIVAL_X, Maps::DOOR_ARRIVAL_Y);
    Player bob = Enter("Bob", CITY, 100, 100);
    Player carol = Enter("Carol", HOUSE, 150, 150);
    Drain_All({&alice, &bob, &carol});

    // Up into the door.
    alice.client->Send(Move_Bytes(Maps::DOOR_ARRIVAL_X, Maps::DOOR_ARRIVAL_Y, 815, 110));

    auto entering = Next_Of<To_Client::Your_Entering_A_Map>(*alice.client);
    ASSERT_TRUE(entering.has_value());
    EXPECT_EQ(entering->map_id, HOUSE);
    EXPECT_FLOAT_EQ(entering->x, Maps::HOUSE_ARRIVAL_X);
    EXPECT_FLOAT_EQ(entering->y, Maps::HOUSE_ARRIVAL_Y);
    ASSERT_EQ(entering->players.size(), 1u);
    EXPECT_EQ(entering->players[0].player_id, carol.id);
    EXPECT_FALSE(entering->players[0].known);
    EXPECT_EQ(entering->players[0].name, "Carol");
    EXPECT_FLOAT_EQ(entering->players[0].x, 150);
    EXPECT_FALSE(entering->players[0].walking);

    auto leaving = Next_Of<To_Client::Player_Leaving_Your_Map>(*bob.client);
    ASSERT_TRUE(leaving.has_value());
    EXPECT_EQ(leaving->player_id, alice.id);
    EXPECT_EQ(leaving->map_id, HOUSE);

    auto arriving = Next_Of<To_Client::Player_Entering_Your_Map>(*carol.client);
    ASSERT_TRUE(arriving.has_value());
    EXPECT_EQ(arriving->player_id, alice.id);
    EXPECT_FALSE(arriving->known);
    EXPECT_EQ(arriving->name, "Alice");
    EXPECT_FLOAT_EQ(arriving->x, Maps::HOUSE_ARRIVAL_X);
    EXPECT_FLOAT_EQ(arriving->y, Maps::HOUSE_ARRIVAL_Y);
    EXPECT_TRUE(Nothing_Of(*carol.client, MSGID_PLAYER_LEAVING_YOUR_MAP, 100ms));

    // Back out through the building's door: Bob is listed as known, and knows Alice again.
    alice.client->Send(Move_Bytes(Maps::HOUSE_ARRIVAL_X, Maps::HOUSE_ARRIVAL_Y, 175, 310));
    auto back = Next_Of<To_Client::Your_Entering_A_Map>(*alice.client);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->map_id, CITY);
    EXPECT_FLOAT_EQ(back->x, Maps::DOOR_ARRIVAL_X);
    ASSERT_EQ(back->players.size(), 1u);
    EXPECT_EQ(back->players[0].player_id, bob.id);
    EXPECT_TRUE(back->players[0].known);
    auto bob_sees = Next_Of<To_Client::Player_Entering_Your_Map>(*bob.client);
    ASSERT_TRUE(bob_sees.has_value());
    EXPECT_TRUE(bob_sees->known);
    EXPECT_TRUE(bob_sees->name.empty());
}

// Every door of the shipped city, walked into from where its travellers come back out.
TEST_F(Shared_World_Protocol, TheShippedCityDoorsLeadIntoTheirBuildings)
{
    auto read = [](const std::string& file) {
        std::ifstream in(std::string(ZORVA_DATA_DIR) + "/" + file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return Read_Map_File(bytes.str(), file).map;
    };
    const auto city = read("cityA.map");
    ASSERT_TRUE(city.has_value());
    server.reset();
    server = std::make_unique<Server_Process>(folder.File("shipped.db"), ZORVA_DATA_DIR);
    database = folder.File("shipped.db");
    int doors = 0;
    for (const Map_Region& door : city->regions) {
        if (door.kind != "portal")
            continue;
        SCOPED_TRACE(door.name);
        const auto building = read(door.target_map);
        ASSERT_TRUE(building.has_value());
        const Map_Region* inside = nullptr;
        for (const Map_Region& region : building->regions)
            if (region.name == door.target_region)
                inside = &region;
        ASSERT_NE(inside, nullptr);

        Player walker = Enter("Door" + std::to_string(++doors), CITY, float(door.arrival_x), float(door.arrival_y));
        float centre_x = 0, centre_y = 0;
        for (const auto& [x, y] : door.points) {
            centre_x += float(x) / float(door.points.size());
            centre_y += float(y) / float(door.points.size());
        }
        walker.client->Send(Move_Bytes(walker.x, walker.y, centre_x, centre_y));
        auto entering = Next_Of<To_Client::Your_Entering_A_Map>(*walker.client);
        ASSERT_TRUE(entering.has_value());
        EXPECT_EQ(entering->map_id, Map_Id_Of(door.target_map));
        EXPECT_FLOAT_EQ(entering->x, float(inside->arrival_x));
        EXPECT_FLOAT_EQ(entering->y, float(inside->arrival_y));
        walker.client->Leave();
    }
    EXPECT_EQ(doors, 5);
}

TEST_F(Shared_World_Protocol, ThreeRocketsKillTheDeathIsToldAndTheDeadStandsAgainGuarded)
{
    Player alice = Enter("Alice", CITY, 100, 100);
    Player carol = Enter("Carol", CITY, 650, 500); // by the square: Bob stands again on the plaza
    Player dave = Enter("Dave", HOUSE, 100, 100);
    Player bob = Enter("Bob", CITY, 300, 100);
    Drain_All({&alice, &bob, &carol, &dave});

    auto rocket_at = [&](float x, float y) {
        alice.client->Send(Shot_Bytes(2, alice.x + 5, alice.y + 10, x + 9.5f, y + 18.5f));
    };
    // Just after entering, no hit lands.
    rocket_at(300, 100);
    auto guarded = Next_Of<To_Client::Missed>(*bob.client);
    ASSERT_TRUE(guarded.has_value());
    EXPECT_EQ(guarded->player_id, bob.id);
    Wait_Out_The_Guard();

    for (int shot = 1; shot <= 3; ++shot) {
        SCOPED_TRACE(shot);
        rocket_at(300, 100);
        auto relayed = Next_Of<To_Client::Weapon_Fired>(*bob.client);
        ASSERT_TRUE(relayed.has_value());
        EXPECT_EQ(relayed->shooter_id, alice.id);
        EXPECT_EQ(relayed->kind, 2);
        for (Player* p : {&alice, &bob}) {
            auto hit = Next_Of<To_Client::Hit>(*p->client);
            ASSERT_TRUE(hit.has_value()) << p->name;
            EXPECT_EQ(hit->player_id, bob.id);
            EXPECT_EQ(hit->damage, 40);
        }
        if (shot < 3) {
            EXPECT_TRUE(Nothing_Of(*bob.client, MSGID_PLAYER_DIED, 50ms));
            std::this_thread::sleep_for(1000ms);
        }
    }
    for (Player* p : {&alice, &bob}) {
        auto died = Next_Of<To_Client::Player_Died>(*p->client);
        ASSERT_TRUE(died.has_value()) << p->name;
        EXPECT_EQ(died->player_id, bob.id);
        EXPECT_FLOAT_EQ(died->x, Maps::CITY_SPAWN_X);
        EXPECT_FLOAT_EQ(died->y, Maps::CITY_SPAWN_Y);
    }
    const auto died_at = std::chrono::steady_clock::now();

    // Told to the victim, the killer and the rest of the map; not to the other maps.
    struct Told {
        Player* who;
        const char* line;
    };
    for (const Told& told : {Told{&bob, "Alice killed you with a rocket launcher"}, Told{&alice, "You killed Bob"},
                             Told{&carol, "Alice killed Bob with a rocket launcher"}}) {
        SCOPED_TRACE(told.who->name);
        auto heard = Next_Of<To_Client::Chat_Text>(*told.who->client);
        ASSERT_TRUE(heard.has_value());
        EXPECT_EQ(heard->chat_type, 1);
        EXPECT_EQ(heard->text, told.line);
    }
    EXPECT_TRUE(Nothing_Of(*dave.client, MSGID_CHAT_TEXT, 300ms));

    // Standing again, guarded for a while: a rocket that lands then is evaded.
    std::this_thread::sleep_until(died_at + 700ms); // the launcher is ready again, and the rocket flies 0.7 s
    rocket_at(Maps::CITY_SPAWN_X, Maps::CITY_SPAWN_Y);
    auto missed = Next_Of<To_Client::Missed>(*bob.client);
    ASSERT_TRUE(missed.has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - died_at, GUARD);
    EXPECT_TRUE(Nothing_Of(*bob.client, MSGID_HIT, 10ms));

    // At full health after it: one more rocket hurts but does not kill.
    std::this_thread::sleep_until(died_at + GUARD + 100ms);
    rocket_at(Maps::CITY_SPAWN_X, Maps::CITY_SPAWN_Y);
    auto hit = Next_Of<To_Client::Hit>(*bob.client);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->damage, 40);
    EXPECT_TRUE(Nothing_Of(*bob.client, MSGID_PLAYER_DIED));
}

TEST_F(Shared_World_Protocol, TheDeadStandsAgainOnTheSpawnFarthestFromTheOthers)
{
    struct Case {
        const char* what;
        float watcher_x, watcher_y;
        float spawn_x, spawn_y;
    };
    // Alice shoots from (100, 100): 300 pixels from the plaza, 721 from the square.
    const Case cases[] = {
        {"a watcher on the plaza", 120, 400, Maps::SQUARE_SPAWN_X, Maps::SQUARE_SPAWN_Y},
        {"a watcher by the square", 650, 500, Maps::CITY_SPAWN_X, Maps::CITY_SPAWN_Y},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(std::string(c.what) + ".db", 0);
        Player alice = Enter("Alice", CITY, 100, 100);
        Player bob = Enter("Bob", CITY, 300, 100, 40); // one rocket from death
        Player carol = Enter("Carol", CITY, c.watcher_x, c.watcher_y);
        Wait_Out_The_Guard();
        Drain_All({&alice, &bob, &carol});
        alice.client->Send(Shot_Bytes(2, 105, 110, 309.5f, 118.5f));
        auto died = Next_Of<To_Client::Player_Died>(*carol.client);
        ASSERT_TRUE(died.has_value());
        EXPECT_EQ(died->player_id, bob.id);
        EXPECT_FLOAT_EQ(died->x, c.spawn_x);
        EXPECT_FLOAT_EQ(died->y, c.spawn_y);
    }
}

// Body boxes (x + 5 .. x + 19, y + 25 .. y + 37) of two players at these places touch.
bool Bodies_Touch(float ax, float ay, float bx, float by)
{
    return std::floor(ax) + 5 <= std::floor(bx) + 19 && std::floor(bx) + 5 <= std::floor(ax) + 19 &&
           std::floor(ay) + 25 <= std::floor(by) + 37 && std::floor(by) + 25 <= std::floor(ay) + 37;
}

TEST_F(Shared_World_Protocol, NobodyIsPutDownOnAnotherPlayer)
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

TEST_F(Shared_World_Protocol, KillsAndDeathsAreCountedAndKeptAcrossARestart)
{
    const std::vector<std::string> counted = {"In the world: 2 players", "Alice in The test city, 1 kill, 0 deaths",
                                              "Bob in The test city, 0 kills, 1 death"};
    {
        Player alice = Enter("Alice", CITY, 100, 100);
        Player bob = Enter("Bob", CITY, 300, 100, 40);
        Wait_Out_The_Guard();
        Drain_All({&alice, &bob});
        alice.client->Send(Shot_Bytes(2, 105, 110, 309.5f, 118.5f));
        ASSERT_TRUE(Next_Of<To_Client::Player_Died>(*alice.client).has_value());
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

TEST_F(Shared_World_Protocol, AShotThroughAWallHitsNobody)
{
    Player alice = Enter("Alice", CITY, 440, 100);
    Player bob = Enter("Bob", CITY, 560, 100); // column 15 between them
    Drain_All({&alice, &bob});
    for (uint8_t kind : {0, 2}) {
        SCOPED_TRACE(int(kind));
        alice.client->Send(Shot_Bytes(kind, 445, 110, 569.5f, 118.5f));
        EXPECT_TRUE(Next_Of<To_Client::Weapon_Fired>(*bob.client).has_value()); // seen, but stopped by the wall
        EXPECT_TRUE(Nothing_Of(*bob.client, MSGID_HIT, 600ms));
        EXPECT_TRUE(Nothing_Of(*alice.client, MSGID_HIT, 10ms));
    }
}

TEST_F(Shared_World_Protocol, AMissIsAnsweredWhenTheTargetEvades)
{
    Start("evading.db", 100);
    Player alice = Enter("Alice", CITY, 100, 100);
    Player bob = Enter("Bob", CITY, 300, 100);
    Drain_All({&alice, &bob});
    alice.client->Send(Shot_Bytes(0, 105, 110, 309.5f, 118.5f));
    for (Player* p : {&alice, &bob}) {
        auto missed = Next_Of<To_Client::Missed>(*p->client);
        ASSERT_TRUE(missed.has_value()) << p->name;
        EXPECT_EQ(missed->player_id, bob.id);
    }
    EXPECT_TRUE(Nothing_Of(*bob.client, MSGID_HIT, 100ms));
}

TEST_F(Shared_World_Protocol, FiringFasterThanTheWeaponsIntervalIsNotRelayed)
{
    Player alice = Enter("Alice", CITY, 100, 100);
    Player bob = Enter("Bob", CITY, 300, 300);
    Drain_All({&alice, &bob});
    struct Case {
        uint8_t kind;
        int interval_ms;
    };
    for (const Case c : {Case{0, 900}, Case{1, 300}, Case{2, 1000}}) {
        SCOPED_TRACE(int(c.kind));
        // Up, away from Bob.
        alice.client->Send(Shot_Bytes(c.kind, 105, 110, 105, 0));
        std::this_thread::sleep_for(std::chrono::milliseconds(c.interval_ms / 3));
        alice.client->Send(Shot_Bytes(c.kind, 105, 110, 105, 0));
        EXPECT_TRUE(Next_Of<To_Client::Weapon_Fired>(*bob.client).has_value());
        EXPECT_TRUE(Nothing_Of(*bob.client, MSGID_WEAPON_FIRED, 200ms));
        std::this_thread::sleep_for(std::chrono::milliseconds(c.interval_ms));
        alice.client->Send(Shot_Bytes(c.kind, 105, 110, 105, 0));
        EXPECT_TRUE(Next_Of<To_Client::Weapon_Fired>(*bob.client).has_value());
    }
}

TEST_F(Shared_World_Protocol, AShotFromElsewhereThanTheShooterIsNotRelayed)
{
    Player alice = Enter("Alice", CITY, 100, 100);
    Player bob = Enter("Bob", CITY, 300, 300);
    Drain_All({&alice, &bob});
    alice.client->Send(Shot_Bytes(2, 295, 310, 309.5f, 318.5f)); // point blank at Bob, from far away
    EXPECT_TRUE(Nothing_Of(*bob.client, MSGID_WEAPON_FIRED));
    EXPECT_TRUE(Nothing_Of(*bob.client, MSGID_HIT, 10ms));
}

TEST_F(Shared_World_Protocol, AShotAimedAtItsOwnSpawnPointIsNotRelayed)
{
    Player alice = Enter("Alice", CITY, 100, 100);
    Player bob = Enter("Bob", CITY, 300, 300);
    Drain_All({&alice, &bob});
    alice.client->Send(Shot_Bytes(0, 105, 110, 105, 110)); // no direction: every client told of it would end
    EXPECT_TRUE(Nothing_Of(*bob.client, MSGID_WEAPON_FIRED));
    EXPECT_TRUE(server->Wait_For_Line("'Alice' (player " + std::to_string(alice.id) +
                                     ") fired at its own spawn point (105, 110) or at no number; not relayed"));
}

class Chat : public Shared_World_Protocol {
protected:
    // Alice and Bob in the city; Carol went from the city into the house, so she knows them;
    // Dave is in the house and has never met Alice or Bob.
    void SetUp() override
    {
        Shared_World_Protocol::SetUp();
        alice = Enter("Alice", CITY, 100, 100);
        bob = Enter("Bob", CITY, 300, 100);
        dave = Enter("Dave", HOUSE, 300, 200);
        carol = Enter("Carol", CITY, Maps::DOOR_ARRIVAL_X, Maps::DOOR_ARRIVAL_Y);
        carol.client->Send(Move_Bytes(Maps::DOOR_ARRIVAL_X, Maps::DOOR_ARRIVAL_Y, 815, 110));
        ASSERT_TRUE(Next_Of<To_Client::Your_Entering_A_Map>(*carol.client).has_value());
        Drain_All({&alice, &bob, &carol, &dave});
    }

    // The chat line the player gets next, or nothing.
    std::optional<To_Client::Chat_Text> Heard(Player& p) { return Next_Of<To_Client::Chat_Text>(*p.client, nullptr, 500ms); }

    Player alice, bob, carol, dave;
};

TEST_F(Chat, ALineIsSaidToTheSpeakersMapSpeakerIncluded)
{
    const std::string line = "hello %s %n '; DROP TABLE accounts; --";
    alice.client->Send(Chat_Bytes(line));
    for (Player* p : {&alice, &bob}) {
        auto heard = Heard(*p);
        ASSERT_TRUE(heard.has_value()) << p->name;
        EXPECT_EQ(heard->chat_type, 0);
        EXPECT_EQ(heard->speaker_id, alice.id);
        EXPECT_EQ(heard->text, line);
    }
    EXPECT_FALSE(Heard(carol).has_value());
    EXPECT_FALSE(Heard(dave).has_value());

    // A line longer than a client reads whole comes cut to what it reads.
    alice.client->Send(Chat_Bytes(std::string(300, 'x')));
    auto heard = Heard(bob);
    ASSERT_TRUE(heard.has_value());
    EXPECT_EQ(heard->text, std::string(255, 'x'));
}

TEST_F(Chat, AWhisperReachesTheNamedPlayerAndEchoesToTheSpeaker)
{
    alice.client->Send(Chat_Bytes("/w carol meet me at the inn"));
    for (Player* p : {&carol, &alice}) {
        auto heard = Heard(*p);
        ASSERT_TRUE(heard.has_value()) << p->name;
        EXPECT_EQ(heard->chat_type, 3);
        EXPECT_EQ(heard->speaker_id, alice.id);
        EXPECT_EQ(heard->text, "meet me at the inn");
    }
    EXPECT_FALSE(Heard(bob).has_value());
    EXPECT_FALSE(Heard(dave).has_value());

    // Dave's client has never heard of Alice: the whisper comes as a notice naming her.
    alice.client->Send(Chat_Bytes("/w Dave hi"));
    auto notice = Heard(dave);
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->chat_type, 2);
    EXPECT_EQ(notice->text, "Alice: hi");

    // A whisper to nobody is answered with a notice to the speaker alone.
    Drain(*alice.client);
    alice.client->Send(Chat_Bytes("/w Nobody hello?"));
    auto nobody = Heard(alice);
    ASSERT_TRUE(nobody.has_value());
    EXPECT_EQ(nobody->chat_type, 2);
    EXPECT_EQ(nobody->text, "Nobody called Nobody is in the world.");
    EXPECT_FALSE(Heard(bob).has_value());
}

TEST_F(Chat, AShoutReachesEveryMap)
{
    bob.client->Send(Chat_Bytes("/shout the inn is open"));
    for (Player* p : {&alice, &bob, &carol}) {
        auto heard = Heard(*p);
        ASSERT_TRUE(heard.has_value()) << p->name;
        EXPECT_EQ(heard->chat_type, 4);
        EXPECT_EQ(heard->speaker_id, bob.id);
        EXPECT_EQ(heard->text, "the inn is open");
    }
    auto notice = Heard(dave);
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->chat_type, 2);
    EXPECT_EQ(notice->text, "Bob: the inn is open");
}

TEST_F(Chat, OnlyAnOperatorSendsTheReliabilityTest)
{
    alice.client->Send(Chat_Bytes("/reliability"));
    auto refused = Heard(alice);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->chat_type, 2);
    EXPECT_TRUE(Nothing_Of(*bob.client, MSGID_RELIABLITY_TEST, 200ms));

    server->Command("op alice");
    ASSERT_TRUE(server->Wait_For_Line("operator flag given to"));
    alice.client->Send(Chat_Bytes("/reliability"));
    for (Player* p : {&alice, &bob, &carol, &dave}) {
        auto test = Next_Of<To_Client::Reliability_Test>(*p->client);
        ASSERT_TRUE(test.has_value()) << p->name;
        for (size_t i = 0; i < test->values.size(); ++i)
            EXPECT_EQ(test->values[i], i);
    }

    server->Command("deop Alice");
    ASSERT_TRUE(server->Wait_For_Line("operator flag taken from"));
    alice.client->Send(Chat_Bytes("/reliability"));
    EXPECT_TRUE(Nothing_Of(*bob.client, MSGID_RELIABLITY_TEST, 300ms));
}

TEST_F(Chat, EnteringAndLeavingTheWorldAreNoticesToThoseAlreadyThere)
{
    Player erin = Enter("Erin", HOUSE, 100, 100);
    for (Player* p : {&alice, &dave}) {
        auto heard = Heard(*p);
        ASSERT_TRUE(heard.has_value()) << p->name;
        EXPECT_EQ(heard->chat_type, 1);
        EXPECT_EQ(heard->text, "Erin entered the world.");
    }
    Drain_All({&alice, &bob, &carol, &dave, &erin});

    erin.client->Leave();
    for (Player* p : {&alice, &bob, &carol, &dave}) {
        auto heard = Next_Of<To_Client::Chat_Text>(*p->client);
        ASSERT_TRUE(heard.has_value()) << p->name;
        EXPECT_EQ(heard->chat_type, 1);
        EXPECT_EQ(heard->text, "Erin left the world.");
    }

    // Only Alice was there before Bob: the others were never told he came.
    bob.client->Leave();
    auto heard = Next_Of<To_Client::Chat_Text>(*alice.client);
    ASSERT_TRUE(heard.has_value());
    EXPECT_EQ(heard->text, "Bob left the world.");
    for (Player* p : {&carol, &dave})
        EXPECT_TRUE(Nothing_Of(*p->client, MSGID_CHAT_TEXT)) << p->name;
}

TEST_F(Chat, WhoAndHelpAreAnsweredToTheAskerAlone)
{
    alice.client->Send(Chat_Bytes("/who"));
    EXPECT_EQ(Notices(alice), (std::vector<std::string>{
                                  "In the world: 4 players",
                                  "Alice in The test city, 0 kills, 0 deaths",
                                  "Bob in The test city, 0 kills, 0 deaths",
                                  "Dave in The test house, 0 kills, 0 deaths",
                                  "Carol in The test house, 0 kills, 0 deaths",
                              }));
    dave.client->Send(Chat_Bytes("/help"));
    const std::vector<std::string> help = Notices(dave);
    ASSERT_FALSE(help.empty());
    for (const char* command : {"/who", "/w NAME", "/shout", "/help"})
        EXPECT_TRUE(std::any_of(help.begin(), help.end(),
                                [&](const std::string& line) { return line.rfind(command, 0) == 0; }))
            << command;
    for (Player* p : {&alice, &bob, &carol, &dave})
        EXPECT_TRUE(Nothing_Of(*p->client, MSGID_CHAT_TEXT, 100ms)) << p->name;
}

} // namespace
