/*
 * Asks for a character name and sends it to the server on Create, or returns to character
 * selection on Cancel. Either click still finishes its frame before the loop ends, while a quit
 * returns at once.
 */
#include "core/game_state.h"
#include "gui/button.h"
#include "gui/messages.h"
#include "gui/text_box.h"
#include "screens/front_end_link.h"
#include "screens/screen_frame.h"

void Messages::Do_Character_Creation_Screen()
{
    Text_Box name(150, 200, 300, 50, "Name", false, 1.0f);
    Button create(100, 400, 100, 50, "images/misc/create1.png", "images/misc/create2.png");
    Button cancel(250, 400, 100, 50, "images/misc/cancel1.png", "images/misc/cancel2.png");
    for (bool leaving = false; !leaving;) {
        if (Begin_Screen_Frame())
            return;
        name.Update();
        // The name goes as typed, empty too: the server decides.
        if (!create.Update()) {
            // Game_State is not set here: the link's exchange does that itself.
            Current_Front_End_Link().Send_Character_Creation_Request(name.Get_Text());
            leaving = true;
        }
        if (!cancel.Update()) {
            Game_State = GAME_STATE_CHARACTER_SELECTION;
            leaving = true;
        }
        End_Screen_Frame();
    }
}
