/*
 * Fetches the account's characters and lets the player pick one to enter the world with, make a
 * new one or delete one. The request at the top must precede the copy of the names, which the rows
 * and the final request index. The variable selected carries the outcome past the loop: a row
 * number there means enter the world, and New, Cancel and a confirmed deletion reset it to NONE.
 */
#include "core/game_state.h"
#include "gui/button.h"
#include "gui/messages.h"
#include "gui/widget_input.h"
#include "screens/character_slots.h"
#include "screens/front_end_link.h"
#include "screens/screen_frame.h"
#include "screens/screen_text.h"

#include <iostream>
#include <string>
#include <vector>

namespace {
constexpr int NONE = -1;
}

void Messages::Do_Character_Selection_Screen()
{
    Front_End_Link& link = Current_Front_End_Link();
    link.Send_Character_Selection_Request();

    Button new_character(50, 450, 120, 50, "images/misc/new1.png", "images/misc/new2.png");
    Button ok(230, 450, 120, 50, "images/misc/ok1.png", "images/misc/ok2.png");
    Button cancel(410, 450, 120, 50, "images/misc/cancel1.png", "images/misc/cancel2.png");
    Button delete_character(590, 450, 120, 50, "images/misc/delete1.png", "images/misc/delete2.png");
    Button yes(500, 200, 120, 50, "images/misc/ok1.png", "images/misc/ok2.png");
    Button no(650, 200, 120, 50, "images/misc/cancel1.png", "images/misc/cancel2.png");

    // A copy, so the rows stay fixed while the loop runs, whatever happens to the link's list.
    const std::vector<std::string> names = link.Character_Names();
    const int count = static_cast<int>(names.size());
    int selected = NONE;
    bool confirming = false;
    std::string name_to_delete;
    bool leaving = false;
    std::cout << count << " <--- characters on the account" << std::endl;

    while (!leaving) {
        if (Begin_Screen_Frame())
            return;
        const Mouse_Position mouse = Get_Mouse_Position();
        for (int slot = 0; slot < CHARACTER_SLOTS; ++slot) {
            // Open rows skip the hit test, so selected stays below count and names[selected] is
            // valid.
            if (slot >= count) {
                Draw_Screen_Text(SLOT_X, Slot_Y(slot), "OPEN SLOT", 1.0f, SCREEN_GREY);
                continue;
            }
            const std::string& name = names[slot];
            Draw_Screen_Text(SLOT_X, Slot_Y(slot), name, 1.0f, slot == selected ? SCREEN_GREY : SCREEN_GREEN);
            if (In_Character_Slot(slot, name.size(), mouse.x, mouse.y)) {
                if (Left_Button_Pressed())
                    selected = slot;
                Draw_Screen_Text(SLOT_X, Slot_Y(slot), name, 1.0f, SCREEN_GREY);
            }
        }
        // Update stands before the count test, so the button runs each frame even when all five
        // slots are taken; a click then does nothing.
        if (!new_character.Update() && count < CHARACTER_SLOTS) {
            Game_State = GAME_STATE_CHARACTER_CREATION;
            leaving = true;
            selected = NONE;
        }
        if (!ok.Update() && selected != NONE)
            leaving = true;
        // Comes after Ok, so a Cancel in the same frame clears the selection and no character
        // enters the world.
        if (!cancel.Update()) {
            Game_State = GAME_STATE_DISCONNECTED;
            leaving = true;
            selected = NONE;
        }
        if (!delete_character.Update() && selected != NONE) {
            confirming = true;
            // Held apart from selected: picking another row while the question is up does not
            // change who is deleted.
            name_to_delete = names[selected];
        }
        if (confirming) {
            Draw_Screen_Text(535, 150, "ARE YOU SURE??", 1.0f, SCREEN_RED);
            if (!yes.Update()) {
                leaving = true;
                selected = NONE;
                link.Send_Character_Deletion_Request(name_to_delete);
            }
            if (!no.Update()) {
                confirming = false;
                selected = NONE;
            }
        }
        End_Screen_Frame();
    }
    if (selected != NONE)
        link.Send_Entering_World_Request(names[selected]);
    link.Character_Names().clear();
}
