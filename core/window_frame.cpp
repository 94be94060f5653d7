/*
 * Brackets a loop's drawing: Begin_Frame clears and polls, End_Frame shows the result; events and
 * keys can also be read straight from SDL.
 */
#include "core/window_frame.h"

#include "core/engine.h"

#include <SDL/SDL.h>
#include <GL/gl.h>

void Clear_Frame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool Begin_Frame()
{
    Clear_Frame();
    The_Engine->input.Poll();
    return The_Engine->quit;
}

void End_Frame(const std::function<void()>& observer)
{
    // Runs before the swap, as the back buffer's contents are undefined afterwards.
    if (observer)
        observer();
    SDL_GL_SwapBuffers();
}

bool Next_Window_Event(Window_Event& event)
{
    SDL_Event sdl_event;
    if (!SDL_PollEvent(&sdl_event))
        return false;
    // Reset first, so that a key from an earlier event never lingers in a reused object.
    event = Window_Event{};
    if (sdl_event.type == SDL_QUIT) {
        event.kind = Window_Event::QUIT;
    } else if (sdl_event.type == SDL_KEYDOWN) {
        event.kind = Window_Event::KEY_DOWN;
        event.key = sdl_event.key.keysym.sym;
    }
    return true;
}

const uint8_t* Window_Key_State()
{
    return SDL_GetKeyState(nullptr);
}
