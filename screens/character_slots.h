#pragma once
// The five name rows of the character selection screen. Row i is drawn from (200, 210 + 15 i);
// the mouse picks it when 200 <= x <= 200 + 15 * (name length) and 210 + 15 i < y < 225 + 15 i,
// so a point on the line between two rows belongs to neither.
#include <cstddef>

constexpr int CHARACTER_SLOTS = 5;
constexpr float SLOT_X = 200.0f;
constexpr float SLOT_TOP = 210.0f;
constexpr float SLOT_HEIGHT = 15.0f;
constexpr float SLOT_CHAR_WIDTH = 15.0f;

// Top edge of row slot.
float Slot_Y(int slot);
bool In_Character_Slot(int slot, std::size_t name_length, float mouse_x, float mouse_y);
