/*
 * Thin wrappers that let widget code read input without including SDL or the Engine itself.
 */
#include "gui/widget_input.h"

#include "core/engine.h"

#include <SDL/SDL.h>

Mouse_Position Get_Mouse_Position()
{
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

bool Left_Button_Pressed()
{
    // 1 is SDL's number for the left button.
    return The_Engine->input.Mouse_Button_Pressed(1);
}

bool Key_Went_Down(int key)
{
    return The_Engine->input.Key_Pressed(key);
}
