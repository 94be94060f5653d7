/*
 * Turns a row number into its screen position and tests the mouse against that row's text area.
 */
#include "screens/character_slots.h"

float Slot_Y(int slot)
{
    return SLOT_TOP + SLOT_HEIGHT * static_cast<float>(slot);
}

bool In_Character_Slot(int slot, std::size_t name_length, float mouse_x, float mouse_y)
{
    // Six letters in row 2 give x from 200 to 290 and y between 240 and 255.
    const float right = SLOT_X + SLOT_CHAR_WIDTH * static_cast<float>(name_length);
    return SLOT_X <= mouse_x && mouse_x <= right && Slot_Y(slot) < mouse_y && mouse_y < Slot_Y(slot) + SLOT_HEIGHT;
}
