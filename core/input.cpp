/*
 * Turns SDL's event queue and its live key and button state into two snapshots, this pass and the
 * last. Poll refreshes both, and the queries compare them, so a press shows until the next Poll.
 * Queries for the game's keys also give way to a listener that holds the keyboard.
 */
#include "core/input.h"

#include "core/engine.h"
#include "core/event_listener.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <cstring>

Input::Input()
{
    const uint8_t* state = SDL_GetKeyState(&key_count);
    keys = new uint8_t[key_count];
    previous_keys = new uint8_t[key_count]();
    std::memcpy(keys, state, key_count);
}

Input::~Input()
{
    delete[] keys;
    delete[] previous_keys;
}

void Input::Poll()
{
    SDL_EnableUNICODE(1);
    SDL_Event event;
    keyboard_held_in_poll = Keyboard_Held();
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            The_Engine->quit = true;
        else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)
            The_Engine->quit = true;
        // Indexed, not iterated: a listener may be created while the list is walked.
        for (size_t i = 0; i < Event_Listeners.size(); ++i)
            Event_Listeners[i]->Handle_Event(event);
        // Sampled after each event, so focus that one event gives and a later one takes away in
        // the same Poll still counts.
        keyboard_held_in_poll = keyboard_held_in_poll || Keyboard_Held();
    }
    SDL_EnableUNICODE(0);

    // The old state must be saved before the new one overwrites it, or no key would ever differ
    // between the two.
    std::memcpy(previous_keys, keys, key_count);
    int count = 0;
    const uint8_t* state = SDL_GetKeyState(&count);
    std::memcpy(keys, state, std::min(count, key_count));

    previous_mouse_buttons = mouse_buttons;
    mouse_buttons = SDL_GetMouseState(nullptr, nullptr) & 0xFF;
}

bool Input::Mouse_Inside() const
{
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    return x >= 0 && y >= 0;
}

bool Input::Mouse_Button_Pressed(int button) const
{
    // SDL numbers buttons from 1: button 3 gives 1 << 2, mask 4.
    const int bit = 1 << (button - 1);
    return Mouse_Inside() && (mouse_buttons & bit) && !(previous_mouse_buttons & bit);
}

bool Input::Mouse_Button_Held(int button) const
{
    const int bit = 1 << (button - 1);
    return Mouse_Inside() && (mouse_buttons & bit) && (previous_mouse_buttons & bit);
}

bool Input::Key_Pressed(int key) const
{
    return key >= 0 && key < key_count && keys[key] && !previous_keys[key];
}

bool Input::Keyboard_Held()
{
    return std::any_of(Event_Listeners.begin(), Event_Listeners.end(),
                       [](const Event_Listener* listener) { return listener->Holds_Keyboard(); });
}

bool Input::Keys_For_The_Game() const
{
    // The live check catches a listener that took the keyboard after Poll ended.
    return !keyboard_held_in_poll && !Keyboard_Held();
}

bool Input::Game_Key_Pressed(int key) const
{
    return Keys_For_The_Game() && Key_Pressed(key);
}

bool Input::Game_Key_Down(int key) const
{
    return Keys_For_The_Game() && key >= 0 && key < key_count && keys[key];
}

void Input::Forget_Presses()
{
    // Game_Key_Down reads only keys, so a key still down stays down there.
    std::memcpy(previous_keys, keys, key_count);
}
