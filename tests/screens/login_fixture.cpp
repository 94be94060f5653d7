/*
 * Runs single visits of the login screen against a connected recording link, and handles
 * config.cfg as raw bytes.
 */
#include "tests/screens/login_fixture.h"

#include "core/game_state.h"
#include "gui/messages.h"

#include <fstream>
#include <sstream>

void Login_Test::SetUp()
{
    Gui_Test::SetUp();
    link.connected = true;
    Set_Front_End_Link(&link);
    Game_State = GAME_STATE_LOGIN;
}

void Login_Test::TearDown()
{
    // link is a fixture member, so the global pointer must not outlive it.
    Set_Front_End_Link(nullptr);
    Gui_Test::TearDown();
}

void Login_Test::Visit_And_Click_Ok(Screen_Script script)
{
    // Drops earlier visits' calls, so tests compare this visit alone.
    link.calls.clear();
    script.Click(LOGIN_OK_X, LOGIN_BUTTONS_Y).Idle(2);
    script.Run([] { The_Messages->Do_Login_Screen(); });
}

void Write_Config(const std::string& text)
{
    std::ofstream out("config.cfg", std::ios::binary | std::ios::trunc);
    out << text;
}

std::string Read_Config()
{
    std::ifstream in("config.cfg", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
