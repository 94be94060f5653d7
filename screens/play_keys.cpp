/*
 * Turns the keys of play into flags that later steps of the frame act on. Handle_Event flips them,
 * Draw reads the two panel flags, and Take_Screenshot_If_Asked uses up the screenshot request.
 * Muting alone takes effect within the event itself.
 */
#include "screens/play_keys.h"

#include "core/game_state.h"
#include "core/input.h"
#include "core/sound_board.h"
#include "graphics/screenshot.h"
#include "gui/messages.h"
#include "screens/keys_panel.h"
#include "screens/map_overlay.h"

#include <GL/gl.h>
#include <SDL/SDL.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

void Play_Keys::Handle_Event(const SDL_Event& event)
{
    if (event.type != SDL_KEYDOWN || Game_State != GAME_STATE_IN_GAME || Input::Keyboard_Held())
        return;
    switch (event.key.keysym.sym) {
    case SDLK_m:
        map_shown = !map_shown;
        // Opening either panel closes the other, so these keys never leave both shown.
        keys_shown = false;
        break;
    case SDLK_F1:
        keys_shown = !keys_shown;
        map_shown = false;
        break;
    case SDLK_F12:
        screenshot_asked = true;
        break;
    case SDLK_F2:
        The_Sound_Board.Set_Muted(!The_Sound_Board.Muted());
        // Muted is read again after the flip, so the line tells the new state.
        The_Messages->Add_Chat_Text(The_Sound_Board.Muted() ? "Sound off (F2 turns it on)" : "Sound on", 0.2f, 1.0f,
                                    1.0f);
        break;
    default:
        break;
    }
}

void Play_Keys::Draw() const
{
    if (!map_shown && !keys_shown)
        return;
    glPushMatrix();
    glLoadIdentity();
    if (map_shown)
        Draw_Map_Overlay();
    if (keys_shown)
        Draw_Keys_Panel();
    glPopMatrix();
}

std::string Next_Screenshot_Name()
{
    // Numbers are padded to three digits but not limited to them: after 999 comes
    // screenshot_1000.png.
    for (int number = 1;; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "screenshot_%03d.png", number);
        std::error_code ignored;
        // When the check itself fails, exists answers false, so the name is taken and the loop
        // ends.
        if (!std::filesystem::exists(name, ignored))
            return name;
    }
}

void Play_Keys::Take_Screenshot_If_Asked()
{
    if (!screenshot_asked)
        return;
    // Cleared before saving, so a failed save is not tried again every frame.
    screenshot_asked = false;
    const std::string name = Next_Screenshot_Name();
    std::string error;
    if (!Save_Screenshot(name, error)) {
        std::cout << "screenshot not saved: " << error << std::endl;
        The_Messages->Add_Chat_Text("The screenshot could not be saved: " + error, 1.0f, 0.4f, 0.4f);
        return;
    }
    The_Messages->Add_Chat_Text("Screenshot saved as " + name, 0.2f, 1.0f, 1.0f);
}
