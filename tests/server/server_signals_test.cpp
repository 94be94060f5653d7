// Stopping and signalling a real server process: what its players hear, what it saves, and the
// status it ends with.
#include "tests/server/protocol_fixture.h"

#include "net/packet.h"
#include "server/store/game_store.h"

#include <csignal>
#include <sys/wait.h>

namespace {

class Server_Signals : public Protocol_Test {
protected:
    // A client in the world as a new character named name, of the new account user.
    std::unique_ptr<Test_Client> Entered(const std::string& user, const std::string& name, To_Client::Welcome_To_The_Game& welcome)
    {
        auto client = Logged_In(user);
        welcome = client->Enter_As_New(name).value_or(To_Client::Welcome_To_The_Game{});
        return client;
    }
};

TEST_P(Server_Signals, ACharacterComesBackWhereItWasSaved)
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

TEST_P(Server_Signals, StoppingTheServerSendsEveryoneAwayOnPurposeAndSaves)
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

TEST_P(Server_Signals, AHangupIsLoggedAndTheWorldGoesOn)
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

ZORVA_ON_EVERY_BACKEND(Server_Signals);

} // namespace
