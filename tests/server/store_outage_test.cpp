// The PostgreSQL server stopped and started again under two worlds with players: the world
// says in the database's own words that it lost it and when it is back, keeps what it could not
// write (saves, lease releases) in order and writes it once it can, so that players who left
// meanwhile enter another world where they were.
#include "tests/server/server_process.h"
#include "tests/server/temp_folder.h"
#include "tests/server/test_client.h"
#include "tests/server/test_postgres.h"
#include "tests/server/world_test_maps.h"

#include "game/clock.h"
#include "server/store/game_store.h"
#include "server/store/sqlite_database.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Maps = World_Test_Maps;

constexpr uint8_t CITY = 0, HOUSE = 1;

class Store_Outage : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        postgres = Test_Postgres::Own(why);
        database = postgres ? postgres->New_Database(why) : "";
        if (database.empty())
            GTEST_SKIP() << why;
        Maps::Write(folder.path.string());
    }

    std::unique_ptr<Server_Process> World(const std::string& name)
    {
        return std::make_unique<Server_Process>(database, folder.path.string(),
                                                std::vector<std::string>{"--world", name});
    }

    std::unique_ptr<Game_Store> Store()
    {
        std::string error;
        auto store = Game_Store::Open(database, error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }

    // A new account and character name, put at (x, y) of the city and entered into world.
    std::unique_ptr<Test_Client> Enter_New(Server_Process& world, const std::string& name, float x, float y)
    {
        auto client = std::make_unique<Test_Client>(world.Port());
        EXPECT_EQ(client->Create_Account(name, "secret"), 0);
        EXPECT_EQ(client->Log_In(name, "secret"), 0);
        EXPECT_EQ(client->Create_Character(name), 0);
        auto store = Store();
        EXPECT_TRUE(store->Save_Character(Character_Id(*store, name), {CITY, x, y}, 100));
        client->Send(To_Server::Entering_World_Request{name});
        EXPECT_TRUE(client->Next_With_Id(MSGID_WELCOME_TO_THE_GAME).has_value()) << name;
        return client;
    }

    static int64_t Character_Id(Game_Store& store, const std::string& name)
    {
        const auto account = store.Find_Account(name);
        const auto character = account ? store.Find_Character(account->id, name) : std::nullopt;
        return character ? character->id : 0;
    }

public:
    // Walks the player from (x, y) straight up into the city's door, into the house.
    static bool Walk_Into_The_House(Test_Client& client, float x, float y)
    {
        Bit_Stream stream;
        std::string error;
        EXPECT_TRUE(Build_Player_Moving(stream, GetTime(), x, y, x + CHARACTER_WIDTH / 2, Maps::DOOR_TOP, error));
        client.Send(stream.Bytes());
        auto entering = client.Next_With_Id(MSGID_YOUR_ENTERING_A_MAP);
        auto read = entering ? Read_As<To_Client::Your_Entering_A_Map>(*entering) : std::nullopt;
        return read && read->map_id == HOUSE;
    }

protected:
    Temp_Folder folder;
    std::unique_ptr<Test_Postgres> postgres;
    std::string database;
};

TEST_F(Store_Outage, WhatFailedIsWrittenOnceTheDatabaseIsBackAndWhoLeftEntersAnotherWorld)
{
    auto one = World("one");
    auto two = World("two");
    auto stayer = Enter_New(*one, "Stayer", 100, 100);
    const std::vector<std::string> leavers = {"Leaver", "Goer"};
    const float leaver_x[] = {Maps::DOOR_ARRIVAL_X, Maps::DOOR_ARRIVAL_X - 10};
    std::vector<std::unique_ptr<Test_Client>> leaving;
    for (size_t i = 0; i < leavers.size(); ++i)
        leaving.push_back(Enter_New(*one, leavers[i], leaver_x[i], Maps::DOOR_ARRIVAL_Y));

    std::string why;
    ASSERT_TRUE(postgres->Stop(why)) << why;
    ASSERT_TRUE(one->Wait_For_Line("the database is lost ", 10s));

    // During the outage two of them go into the house and leave the world.
    for (size_t i = 0; i < leavers.size(); ++i) {
        ASSERT_TRUE(Walk_Into_The_House(*leaving[i], leaver_x[i], Maps::DOOR_ARRIVAL_Y)) << leavers[i];
        leaving[i]->Leave();
    }
    ASSERT_TRUE(one->Wait_For_Lines("left the world", leavers.size(), 10s));

    ASSERT_TRUE(postgres->Restart(why)) << why;
    ASSERT_TRUE(one->Wait_For_Line("the database is back after", 10s));
    ASSERT_TRUE(one->Wait_For_Line("that waited for the database are made", 10s));
    // World two lost its connection too and takes it up again on its own (at most once a second):
    // a login before that is refused as any login the database cannot answer.
    ASSERT_TRUE(two->Wait_For_Line("the database is back after", 10s));

    // The database's own words, never a made-up "out of memory".
    for (const std::string& line : one->Lines()) {
        EXPECT_EQ(line.find("out of memory"), std::string::npos) << line;
        if (line.find("the database is lost ") != std::string::npos)
            EXPECT_NE(line.find("connection"), std::string::npos) << line;
    }

    // They were saved in the house and their leases given up: world two lets them in at once
    // (a lease kept by world one would hold them for its 30 s).
    auto store = Store();
    for (const std::string& name : leavers) {
        SCOPED_TRACE(name);
        const auto account = store->Find_Account(name);
        ASSERT_TRUE(account.has_value());
        const auto saved = store->Find_Character(account->id, name);
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->place.map_id, HOUSE);
        EXPECT_FLOAT_EQ(saved->place.x, Maps::HOUSE_ARRIVAL_X);
        EXPECT_FLOAT_EQ(saved->place.y, Maps::HOUSE_ARRIVAL_Y);

        Test_Client client(two->Port());
        ASSERT_EQ(client.Log_In(name, "secret"), 0);
        client.Send(To_Server::Entering_World_Request{name});
        auto welcome = client.Next_With_Id(MSGID_WELCOME_TO_THE_GAME, 10s);
        ASSERT_TRUE(welcome.has_value());
        EXPECT_EQ(Read_As<To_Client::Welcome_To_The_Game>(*welcome)->map_id, HOUSE);
    }
    EXPECT_FALSE(two->Wait_For_Line("is online in world 'one'", 0ms));

    // The one who stayed plays on in world one, which still holds its lease.
    Lease_Holder holder;
    EXPECT_EQ(store->Take_Lease(Character_Id(*store, "Stayer"), "probe", 1000, holder), Lease_Result::Held_Elsewhere);
    EXPECT_EQ(holder.world, "one");
    Bit_Stream who;
    Build_Chat_Text(who, "/who");
    stayer->Send(who.Bytes());
    auto heading = stayer->Next_With_Id(MSGID_CHAT_TEXT);
    while (heading && Read_As<To_Client::Chat_Text>(*heading)->text.rfind("In world", 0) != 0)
        heading = stayer->Next_With_Id(MSGID_CHAT_TEXT);
    ASSERT_TRUE(heading.has_value());
    EXPECT_EQ(Read_As<To_Client::Chat_Text>(*heading)->text, "In world one: 1 player");
}

TEST(Sqlite_Outage, AFileLockedByAnotherProgramIsReportedInSqlitesWordsAndTheSaveWaitsForIt)
{
    Temp_Folder folder;
    Maps::Write(folder.path.string());
    const std::string database = folder.File("zorva.db");
    Server_Process world(database, folder.path.string());
    Test_Client client(world.Port());
    ASSERT_EQ(client.Create_Account("Locked", "secret"), 0);
    ASSERT_EQ(client.Log_In("Locked", "secret"), 0);
    ASSERT_EQ(client.Create_Character("Locked"), 0);
    std::string error;
    {
        auto store = Game_Store::Open(database, error);
        ASSERT_NE(store, nullptr) << error;
        const int64_t account = store->Find_Account("Locked")->id;
        ASSERT_TRUE(store->Save_Character(store->Find_Character(account, "Locked")->id,
                                          {CITY, Maps::DOOR_ARRIVAL_X, Maps::DOOR_ARRIVAL_Y}, 100));
    }
    client.Send(To_Server::Entering_World_Request{"Locked"});
    ASSERT_TRUE(client.Next_With_Id(MSGID_WELCOME_TO_THE_GAME).has_value());

    // Another program holds the file's write lock longer than the server waits for it.
    auto other = Sqlite_Database::Open(database, error);
    ASSERT_NE(other, nullptr) << error;
    ASSERT_TRUE(other->Execute("BEGIN IMMEDIATE;", error)) << error;
    ASSERT_TRUE(Store_Outage::Walk_Into_The_House(client, Maps::DOOR_ARRIVAL_X, Maps::DOOR_ARRIVAL_Y));
    ASSERT_TRUE(world.Wait_For_Line("the database is lost (play goes on, its saves wait): database is locked", 10s));
    client.Leave();
    ASSERT_TRUE(world.Wait_For_Line("left the world", 10s));

    ASSERT_TRUE(other->Execute("COMMIT;", error)) << error;
    // The next try is at most 16 s away.
    ASSERT_TRUE(world.Wait_For_Line("the database is back after", 30s));
    ASSERT_TRUE(world.Wait_For_Line("that waited for the database are made", 30s));
    auto store = Game_Store::Open(database, error);
    ASSERT_NE(store, nullptr) << error;
    const auto saved = store->Find_Character(store->Find_Account("Locked")->id, "Locked");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->place.map_id, HOUSE);
    EXPECT_FLOAT_EQ(saved->place.x, Maps::HOUSE_ARRIVAL_X);
    // Its lease went after the save: another world of the file may take it at once.
    Lease_Holder holder;
    EXPECT_EQ(store->Take_Lease(saved->id, "other", 1000, holder), Lease_Result::Taken);
}

} // namespace
