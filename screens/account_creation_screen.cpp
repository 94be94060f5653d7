/*
 * Runs the account creation form from connection to request. The link is connected first, then the
 * six text boxes are updated once a frame until OK finds nothing wrong with them, or the player
 * leaves by Cancel or the quit flag. The request is sent after the loop, so both ways of leaving
 * send nothing.
 */
#include "core/game_state.h"
#include "gui/button.h"
#include "gui/messages.h"
#include "gui/text_box.h"
#include "game/clock.h"
#include "screens/account_form.h"
#include "screens/connecting_display.h"
#include "screens/front_end_link.h"
#include "screens/screen_frame.h"
#include "screens/screen_text.h"

namespace {
constexpr uint32_t ERROR_SHOWN_MS = 10000;
}

void Messages::Do_Account_Creation_Screen()
{
    Front_End_Link& link = Current_Front_End_Link();
    if (!Connect_Unless_Connected(link))
        return;

    Text_Box user_name(50, 100, 200, 50, "Username*", false, 1.0f);
    Text_Box password(300, 100, 200, 50, "Password*", true, 1.0f);
    Text_Box retyped_password(550, 100, 200, 50, "Re-type Password*", true, 1.0f);
    Text_Box first_name(100, 210, 250, 50, "First Name", false, 1.0f);
    Text_Box last_name(400, 210, 250, 50, "Last Name", false, 1.0f);
    Text_Box email(50, 320, 600, 50, "Email Address*", false, 1.0f);
    Button ok(250, 480, 120, 50, "images/misc/ok1.png", "images/misc/ok2.png");
    Button cancel(400, 480, 120, 50, "images/misc/cancel1.png", "images/misc/cancel2.png");

    std::string error;
    uint32_t error_time = 0;
    for (bool valid = false; !valid;) {
        if (Begin_Screen_Frame())
            return;
        // Drawn before OK is tested, so a new message first appears in the next frame. One set at
        // 5000 ms stays until a frame finds the clock at 15000 or later.
        if (!error.empty()) {
            Draw_Screen_Text(100, 35, error, 1.2f, SCREEN_RED);
            if (GetTime() - error_time >= ERROR_SHOWN_MS)
                error.clear();
        }
        Draw_Screen_Text(150, 420, "Fields marked with * are required", 1.0f, SCREEN_GREEN);
        for (Text_Box* box : {&user_name, &password, &retyped_password, &first_name, &last_name, &email})
            box->Update();
        // Update gives false on a click. An empty answer from the check ends the loop; a failure
        // replaces the old message and restarts its time.
        if (!ok.Update()) {
            const std::string failed = Account_Form_Error(
                {user_name.Get_Text(), password.Get_Text(), retyped_password.Get_Text(), email.Get_Text()});
            valid = failed.empty();
            if (!valid) {
                error = failed;
                error_time = GetTime();
            }
        }
        // Tested even in the frame whose OK was accepted, so Cancel wins there and nothing is
        // sent.
        if (!cancel.Update()) {
            Game_State = GAME_STATE_MAIN_MENU;
            return;
        }
        End_Screen_Frame();
    }

    // The form check does not look at these two names, so blank ones are filled in here.
    if (first_name.Get_Text().empty())
        first_name.Set_Text("unknown fname");
    if (last_name.Get_Text().empty())
        last_name.Set_Text("unkown lname");
    link.Send_Account_Creation_Request(user_name.Get_Text(), password.Get_Text(), first_name.Get_Text(),
                                       last_name.Get_Text(), email.Get_Text());
}
