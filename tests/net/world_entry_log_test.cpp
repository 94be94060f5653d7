// The client's log from the login to its first in-game pass: the program's own start-up and main
// loop driven as a person would, from the main menu's Login to a character's OK, against a
// scripted server that lets it log in, lists one character and welcomes it into the city.
#include "core/engine.h"
#include "core/game_loop.h"
#include "core/game_state.h"
#include "core/whole_file.h"
#include "net/bit_stream.h"
#include "net/message_catalogue.h"
#include "net/message_ids.h"
#include "net/network.h"
#include "screens/credential_store.h"
#include "tests/screens/login_fixture.h"
#include "tests/screens/screen_script.h"
#include "tests/support/client_log.h"
#include "tests/support/scripted_server.h"
#include "tests/support/test_window.h"
#include "world/map_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

template <typename Message> Bytes Wire(const Message& message)
{
    Bit_Stream stream;
    Write_Message(stream, message);
    return stream.Bytes();
}

// Widget centres: the main menu's Login, the first character slot, the selection's OK.
constexpr int MENU_LOGIN_X = 375, MENU_LOGIN_Y = 350;
constexpr int FIRST_SLOT_X = 205, FIRST_SLOT_Y = 217;
constexpr int SELECTION_OK_X = 290, SELECTION_OK_Y = 475;
constexpr uint8_t CITY = 0;

TEST(World_Entry_Log, FromTheLoginToTheFirstPassOfPlayEveryEntryInItsPlace)
{
    Enter_Test_Working_Directory();
    Write_Config("USERNAME: player1 PASSWORD: none SAVEPW?: false SERVER_TO_CONNECT: 127.0.0.1");
    No_Credential_Store store; // no keyring in the test's session
    Set_Credential_Store(&store);
    Scripted_Server server;
    server.Reply_To(MSGID_LOGIN_REQUEST, {Send(Wire(To_Client::Login_Request_Reply{0}))});
    server.Reply_To(MSGID_CHARACTER_SELECTION_REQUEST, {Send(Wire(To_Client::Character_Selection_Reply{0, {"Rook"}}))});
    To_Client::Welcome_To_The_Game welcome;
    welcome.player_id = 7;
    welcome.map_id = CITY;
    welcome.x = 400;
    welcome.y = 300;
    welcome.welcome_text = "Welcome to Zorva";
    To_Client::Welcome_Player walker;
    walker.player_id = 4;
    walker.x = 500;
    walker.y = 320;
    walker.name = "Walker";
    welcome.players = {walker};
    server.Reply_To(MSGID_ENTERING_WORLD_REQUEST, {Send(Wire(welcome))});

    size_t before_the_login = 0;
    Screen_Script script;
    script.Then([&] { before_the_login = Log_Entries().size(); }) // the main menu is up
        .Click(MENU_LOGIN_X, MENU_LOGIN_Y)
        .Click(LOGIN_OK_X, LOGIN_BUTTONS_Y)
        .Click(FIRST_SLOT_X, FIRST_SLOT_Y)
        .Click(SELECTION_OK_X, SELECTION_OK_Y);
    std::vector<std::string> logged;
    script.Run([&] {
        Start_Up();
        ASSERT_TRUE(Connect_Client(*The_Network->client, server));
        while (!The_Engine->quit && Game_State != GAME_STATE_IN_GAME)
            Run_Pass();
        if (Game_State == GAME_STATE_IN_GAME)
            Run_Pass(); // the first pass of play
        logged = Log_Entries();
        Shut_Down();
    });
    Set_Credential_Store(nullptr);
    ASSERT_EQ(Game_State, GAME_STATE_IN_GAME) << "the client did not get into the world";
    ASSERT_GT(before_the_login, 0u);

    // What the city's file names, in its order.
    const Map_Read_Result read = Read_Map_File(Read_Whole_File("cityA.map").value_or(""), "cityA.map");
    ASSERT_TRUE(read.map) << read.error;
    const Map_Description& city = *read.map;
    ASSERT_EQ(city.scenery.size(), 36u);
    ASSERT_FALSE(city.npcs.empty());

    std::vector<Log_Pattern> expected = {
        // The login screen: its check box's own two images, then its buttons' first loads.
        Loaded("images/misc/un_checked_box.png"),
        Loaded("images/misc/checked_box.png"),
        Loaded("images/misc/ok1.png"),
        Loaded("images/misc/ok2.png"),
        Loaded("images/misc/cancel1.png"),
        Loaded("images/misc/cancel2.png"),
        // The login and character list exchanges load nothing new (their OK button is cached);
        // the selection screen's New and Delete are new.
        Loaded("images/misc/new1.png"),
        Loaded("images/misc/new2.png"),
        Loaded("images/misc/delete1.png"),
        Loaded("images/misc/delete2.png"),
        // The welcome's players load nothing new; then the city: its first townsperson's sheet,
        Loaded("images/enemy/enemy.png"),
    };
    // each scenery record's picture, then each tileset's image, in the file's order.
    for (const Scenery_Record& scenery : city.scenery)
        expected.push_back(Loaded(scenery.image_path));
    for (const Tileset_Paths& tileset : city.tilesets)
        expected.push_back(Loaded(tileset.texture_path));
    // The first pass of play logs nothing.

    ASSERT_LE(before_the_login, logged.size());
    EXPECT_TRUE(Log_Is(std::vector<std::string>(logged.begin() + std::ptrdiff_t(before_the_login), logged.end()),
                       expected));
}

} // namespace
