/*
 * Sends key and button events through the X server, then pumps SDL until its own state tables show
 * them. The X connection here is separate from SDL's, so a finished request does not yet mean that
 * SDL has seen the event. Each call therefore ends in a wait on SDL's state.
 */
#include "tests/support/test_window.h"

#include <SDL/SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <stdexcept>

namespace {
Display* x_display()
{
    // Opened on the first call and reused by later ones.
    static Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        throw std::runtime_error("XTest input: cannot open the X display");
    return display;
}

KeySym sdl_to_x_keysym(int sdl_key)
{
    switch (sdl_key) {
    case SDLK_ESCAPE: return XK_Escape;
    case SDLK_RETURN: return XK_Return;
    case SDLK_BACKSPACE: return XK_BackSpace;
    case SDLK_TAB: return XK_Tab;
    case SDLK_LSHIFT: return XK_Shift_L;
    case SDLK_UP: return XK_Up;
    case SDLK_DOWN: return XK_Down;
    case SDLK_LEFT: return XK_Left;
    case SDLK_RIGHT: return XK_Right;
    default: return static_cast<KeySym>(sdl_key); // Latin-1 keys share their codes
    }
}

// Waits for SDL's state, not for a time: a loaded machine may take seconds to hand the event on.
template <typename Done> void wait_for_sdl(Done done)
{
    // The unsigned subtraction keeps the elapsed time right even if the tick counter wraps.
    const Uint32 start = SDL_GetTicks();
    while (!done() && SDL_GetTicks() - start < 20000) {
        SDL_Delay(5);
        // SDL updates its key and button state only while pumping events; without this the loop
        // would run its full 20 seconds.
        SDL_PumpEvents();
    }
    if (!done())
        throw std::runtime_error("XTest input: SDL never saw the simulated input");
}
}

void Real_Key(int sdl_key, bool down)
{
    Display* d = x_display();
    Warp_Mouse(400, 300); // keys go to the window under the pointer (no window manager)
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, sdl_to_x_keysym(sdl_key)), down, CurrentTime);
    XSync(d, False);
    wait_for_sdl([&] {
        int count = 0;
        const uint8_t* keys = SDL_GetKeyState(&count);
        // The bound check comes first, so a key beyond SDL's table is not read.
        return sdl_key < count && (keys[sdl_key] != 0) == down;
    });
}

void Real_Mouse_Button(int x, int y, int button, bool down)
{
    Display* d = x_display();
    Warp_Mouse(x, y);
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), down, CurrentTime);
    XSync(d, False);
    wait_for_sdl([&] {
        // SDL_BUTTON makes a mask from the number: button 3 tests bit value 4.
        const bool held = SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(button);
        return held == down;
    });
}
