#include "tests/server/protocol_fixture.h"

#include "net/packet.h"
#include "server/store/game_store.h"

#include <csignal>
#include <sys/wait.h>

namespace {

class World_Protocol : public Protocol_Test {
protected:
    void SetUp() override { Start({"--motd", "Mind the rockets."}); }

    // A client in the world as a new character named name.
    std::unique_ptr<Test_Client> Entered(const std::string& user, const std::string& name, To_Client::Welcome_To_The_Game& welcome)
    {
        auto client = Logged_In(user);
        EXPECT_EQ(client->Create_Character(name), 0);
        client->Send(To_Server::Entering_World_Request{name});
        auto read = client->Next_As<To_Client::Welcome_To_The_Game>();
        EXPECT_TRUE(read.has_value());
        if (read)
            welcome = *read;
        return client;
    }
};

TEST_F(World_Protocol, TwoPlayersOnTheSameMapSeeEachOther)
{
    To_Client::Welcome_To_The_Game first_welcome, second_welcome;
    auto first = Entered("alice", "Alice", first_welcome);
    // New characters start on the city's spawn region.
    EXPECT_EQ(first_welcome.map_id, 0);
    EXPECT_FLOAT_EQ(first_welcome.x, SPAWN_X);
    EXPECT_FLOAT_EQ(first_welcome.y, SPAWN_Y);
    EXPECT_TRUE(first_welcome.players.empty());
    EXPECT_NE(first_welcome.welcome_text.find("Alice"), std::string::npos);

    // The message of the day follows the welcome.
    auto motd = first->Next_As<To_Client::Server_Text>();
    ASSERT_TRUE(motd.has_value());
    EXPECT_EQ(motd->text, "Mind the rockets.");

    auto second = Entered("bob", "Bob", second_welcome);
    EXPECT_NE(second_welcome.player_id, first_welcome.player_id);
    ASSERT_EQ(second_welcome.players.size(), 1u);
    const To_Client::Welcome_Player& listed = second_welcome.players[0];
    EXPECT_EQ(listed.player_id, first_welcome.player_id);
    EXPECT_EQ(listed.name, "Alice");
    EXPECT_FLOAT_EQ(listed.x, first_welcome.x);
    EXPECT_FLOAT_EQ(listed.y, first_welcome.y);
    EXPECT_FALSE(listed.walking);

    // The first hears of the second through 49.
    auto joined = first->Next_As<To_Client::New_Player_Joined>();
    ASSERT_TRUE(joined.has_value());
    EXPECT_EQ(joined->player_id, second_welcome.player_id);
    EXPECT_EQ(joined->name, "Bob");
    EXPECT_FLOAT_EQ(joined->x, second_welcome.x);
    EXPECT_FLOAT_EQ(joined->y, second_welcome.y);

    // Leaving tells those who know.
    second->Leave();
    auto gone_bytes = first->Next_With_Id(MSGID_PLAYER_DISCONNECTED); // after the notice of Bob's entering
    ASSERT_TRUE(gone_bytes.has_value());
    auto gone = Read_As<To_Client::Player_Disconnected>(*gone_bytes);
    ASSERT_TRUE(gone.has_value());
    EXPECT_EQ(gone->player_id, second_welcome.player_id);
}

TEST_F(World_Protocol, AFreedPlayerIdGoesToTheNextPlayer)
{
    To_Client::Welcome_To_The_Game w1, w2, w3;
    auto first = Entered("one", "One", w1);
    auto second = Entered("two", "Two", w2);
    second->Leave();
    ASSERT_TRUE(first->Next_With_Id(55).has_value());
    auto third = Entered("three", "Three", w3);
    EXPECT_EQ(w3.player_id, w2.player_id);
    ASSERT_EQ(w3.players.size(), 1u);
    EXPECT_EQ(w3.players[0].player_id, w1.player_id);
}

TEST_F(World_Protocol, ACharacterComesBackWhereItWasSaved)
{
    To_Client::Welcome_To_The_Game welcome;
    {
        auto client = Entered("saver", "Saver", welcome);
        client->Leave();
        ASSERT_TRUE(server->Wait_For_Line("left the world"));
    }
    EXPECT_EQ(server->Stop(SIGTERM) & 0xffff, 0);

    // Move the character while the server is down, as a map change would have.
    {
        std::string error;
        auto store = Game_Store::Open(Database(), error);
        ASSERT_NE(store, nullptr) << error;
        auto account = store->Find_Account("saver");
        ASSERT_TRUE(account.has_value());
        auto saver = store->Find_Character(account->id, "Saver");
        ASSERT_TRUE(saver.has_value());
        EXPECT_FLOAT_EQ(saver->place.x, welcome.x);
        ASSERT_TRUE(store->Save_Character(saver->id, {3, 150.5f, 90.f}, 77));
    }
    Start();
    auto client = Connect();
    ASSERT_EQ(client->Log_In("saver", "secret"), 0);
    client->Send(To_Server::Entering_World_Request{"Saver"});
    auto back = client->Next_As<To_Client::Welcome_To_The_Game>();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->map_id, 3);
    EXPECT_FLOAT_EQ(back->x, 150.5f);
    EXPECT_FLOAT_EQ(back->y, 90.f);
}

TEST_F(World_Protocol, StoppingTheServerSendsEveryoneAwayOnPurposeAndSaves)
{
    for (int signal_number : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal_number);
        const std::string name = signal_number == SIGINT ? "Interrupted" : "Terminated";
        To_Client::Welcome_To_The_Game welcome;
        auto in_world = Entered(name, name, welcome);
        auto at_menu = Connect();

        // Scribble over the row while the character plays: the save on stopping must put back
        // where the server has it.
        std::string error;
        auto store = Game_Store::Open(Database(), error);
        ASSERT_NE(store, nullptr) << error;
        const int64_t account = store->Find_Account(name)->id;
        ASSERT_TRUE(store->Save_Character(store->Find_Character(account, name)->id, {4, 1.f, 1.f}, 1));

        const int status = server->Stop(signal_number);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(in_world->Next_With_Id(ID_DISCONNECTION_NOTIFICATION).has_value());
        EXPECT_TRUE(at_menu->Next_With_Id(ID_DISCONNECTION_NOTIFICATION).has_value());

        EXPECT_EQ(store->Integrity_Check(), "ok");
        auto saved = store->Find_Character(account, name);
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->place.map_id, welcome.map_id);
        EXPECT_FLOAT_EQ(saved->place.x, welcome.x);
        EXPECT_FLOAT_EQ(saved->place.y, welcome.y);
        EXPECT_EQ(saved->health, 100);
        Start();
    }
}

TEST_F(World_Protocol, AHangupIsLoggedAndTheWorldGoesOn)
{
    To_Client::Welcome_To_The_Game welcome;
    auto player = Entered("stayer", "Stayer", welcome);
    ASSERT_EQ(kill(server->Pid(), SIGHUP), 0);
    ASSERT_TRUE(server->Wait_For_Line("SIGHUP received and ignored"));

    // The player is still in the world: a newcomer's welcome lists it, and it hears of the newcomer.
    To_Client::Welcome_To_The_Game later;
    auto newcomer = Entered("newcomer", "Newcomer", later);
    ASSERT_EQ(later.players.size(), 1u);
    EXPECT_EQ(later.players[0].name, "Stayer");
    EXPECT_TRUE(player->Next_With_Id(MSGID_NEW_PLAYER_JOINED).has_value());

    // SIGTERM still stops it as always.
    const int status = server->Stop(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

} // namespace
