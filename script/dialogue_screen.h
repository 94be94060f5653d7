#pragma once
// Dialogue_Screen: what the modal dialogue window needs from the machine: the buffers, the event
// queue, the keyboard state, the panel and the font. The game's own screen uses the window's
// frame and queue (core/window_frame.h) and Messages; tests install one that records what is
// drawn and hands out scripted events.
#include "core/window_frame.h"

#include <cstdint>
#include <string>

// One queued input event, reduced to what the dialogue window tells apart.
using Talk_Event = Window_Event;

class Dialogue_Screen {
public:
    virtual ~Dialogue_Screen() = default;

    // Clears the colour and depth buffers.
    virtual void Clear() = 0;
    // Takes the next queued event; false once the queue is empty.
    virtual bool Poll_Event(Talk_Event& event) = 0;
    // The keyboard state array (SDL_GetKeyState).
    virtual const uint8_t* Key_State() = 0;
    // Draws the dialogue panel (the "Chat_GUI" layout widget); nothing if the layout lacks it.
    virtual void Draw_Panel() = 0;
    virtual void Draw_Text_Coloured(float x, float y, const std::string& text, int set, float scale,
                                    float red, float green, float blue, float alpha) = 0;
    virtual void Swap_Buffers() = 0;
    // Asks the game to end once the current script returns.
    virtual void Set_Quit() = 0;
};

// The screen conversations are shown on: the game's own unless a test installed another.
Dialogue_Screen& Current_Dialogue_Screen();
// Installs screen (not owned); nullptr restores the game's own.
void Set_Dialogue_Screen(Dialogue_Screen* screen);
