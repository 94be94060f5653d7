#include "core/game_state.h"
#include "gui/button.h"
#include "gui/messages.h"
#include "screens/screen_frame.h"
#include "screens/screen_text.h"

// The connection is left as it is: after a Cancel on the character selection screen it is still
// open, and the next login goes straight to its request.
void Messages::Do_Disconnected_Screen()
{
    // A line being typed when the connection went holds the keyboard no longer: Escape quits here.
    chat_window.input.focused = false;
    Button ok(325, 275, 150, 50, "images/misc/ok1.png", "images/misc/ok2.png");
    for (bool clicked = false; !clicked;) {
        if (Begin_Screen_Frame())
            return;
        Draw_Screen_Text(85, 250, "YOU DISCONNECTED FROM THE SERVER!!!", 1.0f, SCREEN_GREEN);
        clicked = !ok.Update();
        End_Screen_Frame();
    }
    Game_State = GAME_STATE_MAIN_MENU;
}
