#pragma once
// The keys of play that are not the character's: m shows the map of where one is, F1 the keys,
// F2 turns the sound off and on, F12 saves a screenshot. They act only in the world and only while
// no text line holds the keyboard. m and F1 close what they opened; Escape ends the client here as
// everywhere, and the game's keys stay the game's while the map or the keys are shown.
#include "core/event_listener.h"

#include <string>

class Play_Keys : public Event_Listener {
public:
    void Handle_Event(const SDL_Event& event) override;

    // The map or the keys when shown, over everything else of the frame (after the shots and
    // effects, which draw after the HUD), whatever a shake left in the matrix.
    void Draw() const;
    // Call with the frame complete, before the buffers swap: a screenshot asked for is taken now,
    // as a PNG in the working directory, and its name said in the chat window.
    void Take_Screenshot_If_Asked();

    bool map_shown = false;
    bool keys_shown = false;
    bool screenshot_asked = false;
};

// "screenshot_001.png", "screenshot_002.png", ...: the first name no file in the working
// directory has.
std::string Next_Screenshot_Name();
