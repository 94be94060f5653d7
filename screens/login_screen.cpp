/*
 * Shows the login form, saves what is to be remembered, then connects and sends the login request.
 * The form opens with values from the config file and the credential store, and a click on OK
 * writes both back before connecting is tried. Leaving by Cancel or the quit flag saves nothing
 * and sends nothing.
 */
#include "core/game_state.h"
#include "core/log.h"
#include "core/whole_file.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/messages.h"
#include "gui/text_box.h"
#include "screens/connecting_display.h"
#include "screens/credential_store.h"
#include "screens/front_end_link.h"
#include "screens/login_config.h"
#include "screens/screen_frame.h"

#include <fstream>
#include <optional>

namespace {
constexpr const char* CONFIG_FILE = "config.cfg";

std::optional<Login_Config> Load_Config()
{
    const std::optional<std::string> text = Read_Whole_File(CONFIG_FILE);
    if (!text) {
        Log("COULD NOT OPEN CONFIG.CFG INSIDE MESSAGES::DO_LOGIN_SCREEN()!!");
        return std::nullopt;
    }
    return Read_Login_Config(*text);
}

// The password the screen opens with: an old file's own value first, else the store's.
std::string Remembered_Password(const Login_Config& config)
{
    // With the box unticked no password is offered, even when an old file still holds one.
    if (!config.save_password)
        return "";
    // The file's value wins over the store until the next save, which drops it from the file and,
    // with the box still ticked, files the typed password in the store.
    if (!config.file_password.empty())
        return config.file_password;
    if (config.user_name.empty())
        return "";
    return Current_Credential_Store().Find(config.user_name).value_or("");
}

void Save_Config(const Login_Config& config, const std::string& password)
{
    std::ofstream out(CONFIG_FILE, std::ios::binary | std::ios::trunc);
    out << Write_Login_Config(config);
    // Closing flushes what is still buffered, so the test below also catches a write that fails
    // only at the end.
    out.close();
    if (!out)
        Log("COULD NOT WRITE CONFIG.CFG INSIDE MESSAGES::DO_LOGIN_SCREEN()!!");

    // A name the file cannot hold is not remembered, so nothing is filed under it either.
    const std::string& user_name = config.user_name;
    if (user_name.empty() || !Fits_In_One_Word(user_name))
        return;
    Credential_Store& store = Current_Credential_Store();
    // Unticking the box or leaving the password empty removes an entry filed earlier under this
    // name.
    if (config.save_password && !password.empty())
        store.Keep(user_name, password);
    else
        store.Forget(user_name);
}
}

void Messages::Do_Login_Screen()
{
    // A file that cannot be read gives empty boxes and an unticked Save Password.
    const Login_Config config = Load_Config().value_or(Login_Config{});
    Text_Box user_name(250, 200, 250, 50, "Username", config.user_name, false, 1.0f);
    Text_Box password(250, 300, 250, 50, "Password", Remembered_Password(config), true, 1.0f);
    Check_Box save_password(250, 375, "Save Password", 1, config.save_password);
    Button ok(200, 500, 120, 50, "images/misc/ok1.png", "images/misc/ok2.png");
    Button cancel(350, 500, 120, 50, "images/misc/cancel1.png", "images/misc/cancel2.png");

    for (bool ok_clicked = false; !ok_clicked;) {
        if (Begin_Screen_Frame())
            return;
        save_password.Update();
        user_name.Update();
        password.Update();
        if (!cancel.Update()) {
            Game_State = GAME_STATE_MAIN_MENU;
            return;
        }
        ok_clicked = !ok.Update();
        // Set before the connection is tried; the failure notice later overrides it with the main
        // menu.
        if (ok_clicked)
            Game_State = GAME_STATE_CHARACTER_SELECTION;
        End_Screen_Frame();
    }

    // The server is carried over from the file as read, because this screen has no box for it and
    // the file is rewritten whole.
    Save_Config(Login_Config{user_name.Get_Text(), "", save_password.checked, config.server}, password.Get_Text());

    Front_End_Link& link = Current_Front_End_Link();
    // An open connection (kept from an earlier visit) goes straight to the request.
    if (!Connect_Unless_Connected(link))
        return;
    // The request takes no arguments, so the name and password must be handed to the link first.
    link.Set_Login_Info(user_name.Get_Text(), password.Get_Text());
    link.Send_Login_Request();
}
