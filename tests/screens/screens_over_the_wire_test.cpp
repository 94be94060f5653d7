// The screens with the game's own link: the real Network and Network_Mediator over a loopback
// connection to a scripted server, checked by the bytes that reach the server.
#include "core/engine.h"
#include "core/game_state.h"
#include "gui/messages.h"
#include "net/message_ids.h"
#include "net/network.h"
#include "net/transport_client.h"
#include "screens/credential_store.h"
#include "screens/screen_text.h"
#include "tests/screens/login_fixture.h"
#include "tests/support/clicking_person.h"
#include "tests/support/scripted_server.h"

#include <gmock/gmock.h>

#include <optional>

using testing::ElementsAre;

namespace {

// Builds the exact bytes a test expects from the client: the id byte, then each string as
// Append_String encodes it. With no strings the result is the single id byte, as for the character
// selection request.
Bytes Message(uint8_t id, std::initializer_list<std::string> strings = {})
{
    Bytes bytes{id};
    for (const std::string& text : strings)
        Append_String(bytes, text);
    return bytes;
}

// The game's own link (no recording link installed), a Network and a scripted server.
class Wire_Test : public Gui_Test {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last. The store is a member of the
        // fixture, so the pointer handed over here stays valid until TearDown clears it.
        Gui_Test::SetUp();
        Set_Credential_Store(&store);
        network = std::make_unique<Network>();
    }
    void TearDown() override
    {
        // The clicking person goes before the network and the screens it clicks on. In tests that
        // never create one, resetting the empty optional does nothing.
        person.reset();
        network.reset();
        Set_Credential_Store(nullptr);
        Gui_Test::TearDown();
    }
    // For tests that need the link up before the screen opens; the failure notice test leaves it
    // out.
    void Connect() { ASSERT_TRUE(Connect_Client(*network->client, server)); }

    No_Credential_Store store;
    Scripted_Server server;
    std::unique_ptr<Network> network;
    std::optional<Clicking_Person> person;
};

TEST_F(Wire_Test, LoginSendsTheTypedNameAndPasswordAndGoesToTheCharacters)
{
    Connect();
    Write_Config("USERNAME: player1 PASSWORD: none SAVEPW?: false SERVER_TO_CONNECT: 127.0.0.1");
    server.Reply_To(MSGID_LOGIN_REQUEST, {Send({MSGID_LOGIN_REQUEST_REPLY, 0})});
    Game_State = GAME_STATE_LOGIN;
    Screen_Script script;
    // Only the password is typed; the "player1" expected below comes from the config line.
    script.Click(PASSWORD_BOX_X, PASSWORD_BOX_Y).Type("pw 1").Click(LOGIN_OK_X, LOGIN_BUTTONS_Y).Idle(2);
    script.Run([] { The_Messages->Do_Login_Screen(); });
    EXPECT_EQ(Game_State, GAME_STATE_CHARACTER_SELECTION);
    EXPECT_THAT(server.Received(), ElementsAre(Message(MSGID_LOGIN_REQUEST, {"player1", "pw 1"})));
}

TEST_F(Wire_Test, NoServerWithinTenSecondsShowsTheFailureNotice)
{
    // A documentation address: nothing ever answers there.
    Write_Config("USERNAME: player1 PASSWORD: none SAVEPW?: false SERVER_TO_CONNECT: 192.0.2.1");
    Game_State = GAME_STATE_LOGIN;
    bool notice = false;
    Screen_Script script;
    // The manual clock jumps 10001 ms, one past the ten seconds, so the test does not really wait.
    // The text is looked for after Escape, so finding it proves that the notice survived the key.
    script.Click(LOGIN_OK_X, LOGIN_BUTTONS_Y).Then([&] { clock.Advance(10001); }).Escape().Then([&] {
        notice = Shows_Text(100, 100, "Failed to connect. Server is down.", 1.2f, SCREEN_GREEN);
    });
    script.Click(375, 195).Idle(2);
    script.Run([] { The_Messages->Do_Login_Screen(); });
    EXPECT_TRUE(notice) << "Escape did not close it";
    EXPECT_EQ(Game_State, GAME_STATE_MAIN_MENU);
    EXPECT_TRUE(The_Engine->quit);
    EXPECT_FALSE(network->client->IsConnected());
}

TEST_F(Wire_Test, AccountFormGoesOutWithTheDefaultNames)
{
    Connect();
    server.Reply_To(MSGID_ACCOUNT_CREATION_REQUEST, {Send({MSGID_ACCOUNT_CREATION_REPLY, 0})});
    Game_State = GAME_STATE_CREATE_ACCOUNT;
    Screen_Script script;
    // The password is typed into two boxes but appears once in the expected message. The boxes for
    // the first and last name are left alone, which is why the defaults go out.
    script.Click(150, 125).Type("ann").Click(400, 125).Type("abc").Click(650, 125).Type("abc");
    script.Click(350, 345).Type("ann@example.org");
    // Press and release are separate steps, so that the release can share its step with placing
    // the mouse and starting the person. The person is held by the fixture and so outlives this
    // lambda.
    script.Then([] { Real_Mouse_Button(310, 505, 1, true); }).Then([&] {
        // The form's last frame: from here someone clicks the waiting screen's OK.
        Real_Mouse_Button(310, 505, 1, false);
        Warp_Mouse(340, 410);
        person.emplace();
    });
    script.Run([] { The_Messages->Do_Account_Creation_Screen(); });
    EXPECT_EQ(Game_State, GAME_STATE_LOGIN);
    // The comparison is byte for byte, so the default names must match what the client sends,
    // spelling included.
    EXPECT_THAT(server.Received(), ElementsAre(Message(MSGID_ACCOUNT_CREATION_REQUEST,
                                                       {"ann", "abc", "unknown fname", "unkown lname", "ann@example.org"})));
}

TEST_F(Wire_Test, SelectionListsTheAccountsNamesAndEntersWithTheClickedOne)
{
    Connect();
    // The 2 is the number of names appended below; change both together.
    Bytes reply{MSGID_CHARACTER_SELECTION_REPLY, 0, 2};
    Append_String(reply, "Ann");
    Append_String(reply, "Bob");
    server.Reply_To(MSGID_CHARACTER_SELECTION_REQUEST, {Send(reply)});
    // Closing the connection in place of an answer is what leads to the disconnected state checked
    // below.
    server.Reply_To(MSGID_ENTERING_WORLD_REQUEST, {Drop_Client()});
    Game_State = GAME_STATE_CHARACTER_SELECTION;
    Screen_Script script;
    // The idle frame comes before the first click, which picks the second name, Bob; the second
    // click enters with it.
    script.Idle(1).Click(205, 230).Click(290, 475);
    script.Run([] { The_Messages->Do_Character_Selection_Screen(); });
    // The first request carries no strings, and the order matters: the list is asked for before a
    // name is sent.
    EXPECT_THAT(server.Received(),
                ElementsAre(Message(MSGID_CHARACTER_SELECTION_REQUEST), Message(MSGID_ENTERING_WORLD_REQUEST, {"Bob"})));
    EXPECT_EQ(Game_State, GAME_STATE_DISCONNECTED) << "the server closed the connection instead of a welcome";
    EXPECT_TRUE(network->character_names.empty());
}

} // namespace
