// Several worlds on one PostgreSQL database: accounts are shared, and a character is online in
// one world at a time.
#include "tests/server/server_ctl.h"
#include "tests/server/server_process.h"
#include "tests/server/test_client.h"
#include "tests/server/test_database.h"
#include "tests/server/test_maps.h"

#include "net/packet.h"
#include "server/store/game_store.h"

#include <csignal>

namespace {

constexpr int32_t SPAWN_X = 320, SPAWN_Y = 224;

class Worlds : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        database = New_Test_Database(Test_Backend::Postgresql, folder, "", why);
        if (database.empty())
            GTEST_SKIP() << why;
        Write_Test_City(folder.File("cityA.map"), {{"spawn", SPAWN_X, SPAWN_Y}});
    }

    // Short leases: a dead world's characters are free again soon.
    std::unique_ptr<Server_Process> World(const std::string& name, int lease_seconds = 1)
    {
        return std::make_unique<Server_Process>(
            database, folder.path.string(),
            std::vector<std::string>{"--world", name, "--lease-seconds", std::to_string(lease_seconds)});
    }

    std::unique_ptr<Test_Client> Logged_In(Server_Process& world, const std::string& user)
    {
        auto client = std::make_unique<Test_Client>(world.Port());
        EXPECT_EQ(client->Log_In(user, "secret"), 0) << user;
        return client;
    }

    std::optional<To_Client::Welcome_To_The_Game> Enter(Test_Client& client, const std::string& name)
    {
        client.Send(To_Server::Entering_World_Request{name});
        auto welcome = client.Next_With_Id(MSGID_WELCOME_TO_THE_GAME, std::chrono::seconds(10));
        return welcome ? Read_As<To_Client::Welcome_To_The_Game>(*welcome) : std::nullopt;
    }

    // The first line of the answer to /who.
    std::string Who_Heading(Test_Client& client)
    {
        client.Send(To_Server::Chat_Text{"/who"});
        while (auto bytes = client.Next_With_Id(MSGID_CHAT_TEXT)) {
            auto line = Read_As<To_Client::Chat_Text>(*bytes);
            if (line && line->text.rfind("In world", 0) == 0)
                return line->text;
        }
        return "";
    }

    // Moves the stored character somewhere it has never been.
    void Scribble(const std::string& user, const std::string& name)
    {
        std::string error;
        auto store = Game_Store::Open(database, error);
        ASSERT_NE(store, nullptr) << error;
        const int64_t account = store->Find_Account(user)->id;
        ASSERT_TRUE(store->Save_Character(store->Find_Character(account, name)->id, {4, 1.f, 1.f}, 1));
    }

    Temp_Folder folder;
    std::string database;
};

TEST_F(Worlds, AnAccountMadeOnOneWorldPlaysOnAnother)
{
    auto one = World("one");
    auto two = World("two");
    {
        Test_Client maker(one->Port());
        ASSERT_EQ(maker.Create_Account("wanderer", "secret"), 0);
        ASSERT_EQ(maker.Log_In("wanderer", "secret"), 0);
        ASSERT_EQ(maker.Create_Character("Wanderer"), 0);
    }
    auto client = Logged_In(*two, "wanderer");
    EXPECT_EQ(client->Character_Names(), std::vector<std::string>{"Wanderer"});
    // The name is taken on every world.
    Test_Client other(two->Port());
    EXPECT_EQ(other.Create_Account("WANDERER", "secret"), 1);
}

TEST_F(Worlds, EnteringASecondWorldSendsTheFirstSessionAwayAndKeepsWhereItWas)
{
    auto one = World("one");
    auto two = World("two");
    auto first = std::make_unique<Test_Client>(one->Port());
    ASSERT_EQ(first->Create_Account("rover", "secret"), 0);
    ASSERT_EQ(first->Log_In("rover", "secret"), 0);
    ASSERT_EQ(first->Create_Character("Rover"), 0);
    ASSERT_TRUE(Enter(*first, "Rover").has_value());
    // What world one holds in memory must win over what the row says meanwhile.
    Scribble("rover", "Rover");

    auto second = Logged_In(*two, "rover");
    auto welcome = Enter(*second, "Rover");
    ASSERT_TRUE(welcome.has_value());
    EXPECT_EQ(welcome->map_id, 0);
    EXPECT_FLOAT_EQ(welcome->x, SPAWN_X);
    EXPECT_FLOAT_EQ(welcome->y, SPAWN_Y);
    EXPECT_EQ(Who_Heading(*second), "In world two: 1 player");

    // Sent away on purpose (21, not the 22 of a refusal), after being saved.
    EXPECT_TRUE(first->Next_With_Id(ID_DISCONNECTION_NOTIFICATION).has_value());
    EXPECT_TRUE(one->Wait_For_Line("is entering world 'two'"));
    EXPECT_TRUE(one->Wait_For_Line("left the world"));

    // And back: world two lets go in its turn.
    Scribble("rover", "Rover");
    auto third = Logged_In(*one, "rover");
    auto back = Enter(*third, "Rover");
    ASSERT_TRUE(back.has_value());
    EXPECT_FLOAT_EQ(back->x, SPAWN_X);
    EXPECT_TRUE(second->Next_With_Id(ID_DISCONNECTION_NOTIFICATION).has_value());
}

TEST_F(Worlds, AKilledWorldsCharactersEnterElsewhereOnceItsLeasesRunOut)
{
    // Long enough that world two finds the lease still running when it asks (slow password
    // checks on a busy machine come before the kill).
    auto one = World("one", 3);
    auto two = World("two");
    auto first = std::make_unique<Test_Client>(one->Port());
    ASSERT_EQ(first->Create_Account("ghost", "secret"), 0);
    ASSERT_EQ(first->Log_In("ghost", "secret"), 0);
    ASSERT_EQ(first->Create_Character("Ghost"), 0);
    ASSERT_TRUE(Enter(*first, "Ghost").has_value());
    auto second = Logged_In(*two, "ghost");
    one->Stop(SIGKILL);

    auto welcome = Enter(*second, "Ghost");
    ASSERT_TRUE(welcome.has_value());
    EXPECT_FLOAT_EQ(welcome->x, SPAWN_X);
    EXPECT_TRUE(two->Wait_For_Line("is online in world 'one'"));

    // A world that comes back does not take back what it held before it died.
    one = World("one");
    auto late = Logged_In(*one, "ghost");
    late->Send(To_Server::Entering_World_Request{"Ghost"});
    EXPECT_TRUE(second->Next_With_Id(ID_DISCONNECTION_NOTIFICATION).has_value());
    EXPECT_TRUE(late->Next_With_Id(MSGID_WELCOME_TO_THE_GAME).has_value());
}

TEST_F(Worlds, ABanGivenOnOneWorldHoldsOnEveryWorld)
{
    auto east = std::make_unique<Server_Process>(
        database, folder.path.string(),
        std::vector<std::string>{"--world", "east", "--control-socket", folder.File("east-control")});
    auto west = World("west");
    ASSERT_EQ(Test_Client(east->Port()).Create_Account("rogue", "secret"), 0);
    const Ctl_Run ban = Run_Ctl(folder.File("east-control"), {"ban", "rogue"});
    ASSERT_EQ(ban.status, 0) << ban.err;
    EXPECT_EQ(Test_Client(west->Port()).Log_In("rogue", "secret"), 1);
    ASSERT_EQ(Run_Ctl(folder.File("east-control"), {"unban", "rogue"}).status, 0);
    EXPECT_EQ(Test_Client(west->Port()).Log_In("rogue", "secret"), 0);
}

} // namespace
