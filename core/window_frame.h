#pragma once
// The frame of every modal loop the game runs outside the in-game pass (the front-end screens,
// the exchanges' waiting screens, conversations): clear, poll, the loop's own drawing, then the
// finished frame goes to the loop's observer (a test's, when one is installed) and is swapped
// onto the window. The only place outside the engine and the drawing code that speaks to SDL's
// video and OpenGL for these loops.
#include <cstdint>
#include <functional>

// Clears the colour and depth buffers.
void Clear_Frame();
// Clear_Frame, then the Engine's input Poll; answers the quit flag as the poll left it.
bool Begin_Frame();
// observer (when set) sees the finished frame, then the buffers are swapped.
void End_Frame(const std::function<void()>& observer = {});

// One event of the window's queue, for a loop that reads the queue itself instead of the
// Engine's input (a conversation).
struct Window_Event {
    enum Kind { KEY_DOWN, QUIT, OTHER };
    Kind kind = OTHER;
    int key = 0; // key symbol, for KEY_DOWN
};
// Takes the next queued event; false once the queue is empty.
bool Next_Window_Event(Window_Event& event);
// The keyboard state array, indexed by key symbol.
const uint8_t* Window_Key_State();
