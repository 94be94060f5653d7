/*
 * Shows the out-of-date notice with an OK button in a frame loop of its own, and sets the engine's
 * quit flag once the button is clicked.
 */
#include "core/engine.h"
#include "gui/button.h"
#include "gui/messages.h"
#include "gui/split_text.h"
#include "screens/screen_frame.h"
#include "screens/screen_text.h"

#include <string>
#include <vector>

namespace {
constexpr const char* OUT_OF_DATE_TEXT =
    "Your game is out of date. Please click OK to exit the game, then run the autopatcher";
constexpr std::size_t LINE_WIDTH = 35;
}

// Ends the client, so the player can run the patcher; Game_State stays out of date.
void Messages::Do_Out_Of_Date_Screen()
{
    const std::vector<std::string> lines = Split_Text(OUT_OF_DATE_TEXT, LINE_WIDTH);
    Button ok(325, 275, 150, 50, "images/misc/ok1.png", "images/misc/ok2.png");
    for (bool clicked = false; !clicked;) {
        // Quitting was already asked for, so there is nothing left to set.
        if (Begin_Screen_Frame())
            return;
        for (std::size_t j = 0; j < lines.size(); ++j)
            Draw_Screen_Text(85, 105 + 15 * static_cast<float>(j), lines[j], 1.0f, SCREEN_GREEN);
        // Update answers false on the click, hence the negation; the frame is still ended before
        // the loop stops.
        clicked = !ok.Update();
        End_Screen_Frame();
    }
    The_Engine->quit = true;
}
