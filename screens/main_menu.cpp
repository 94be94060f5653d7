#include "core/engine.h"
#include "core/game_state.h"
#include "gui/button.h"
#include "gui/messages.h"
#include "screens/screen_frame.h"

#include <memory>

namespace {
// Made on the first visit and kept for the run; the logo is made anew on each visit.
struct Main_Menu_Buttons {
    Button login{300, 325, 150, 50, "images/misc/login1.png", "images/misc/login2.png"};
    Button create_account{300, 400, 150, 50, "images/misc/create_account1.png", "images/misc/create_account2.png"};
    Button quit{300, 475, 150, 50, "images/misc/quit1.png", "images/misc/quit2.png"};
};

Main_Menu_Buttons& Buttons()
{
    static std::unique_ptr<Main_Menu_Buttons> buttons = std::make_unique<Main_Menu_Buttons>();
    return *buttons;
}
}

void Messages::Do_Main_Menu()
{
    Main_Menu_Buttons& buttons = Buttons();
    Widget logo(243, 10, 275, 300, "images/misc/logo.png");
    for (;;) {
        if (Begin_Screen_Frame())
            return;
        logo.Update();
        if (!buttons.quit.Update()) {
            The_Engine->quit = true;
            return;
        }
        bool leaving = false;
        // A click on Login leaves Create Account untested and undrawn in that frame.
        if (!buttons.login.Update()) {
            Game_State = GAME_STATE_LOGIN;
            leaving = true;
        } else if (!buttons.create_account.Update()) {
            Game_State = GAME_STATE_CREATE_ACCOUNT;
            leaving = true;
        }
        End_Screen_Frame();
        if (leaving)
            return;
    }
}
