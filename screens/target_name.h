#pragma once
// The name of the combat target (x picks it, z fires at it), in the HUD's panel under the weapon
// in hand: names are drawn over nobody's head, so this is where a person tells whom they aim at.
class Player;

constexpr float TARGET_NAME_X = 585.0f, TARGET_NAME_Y = 572.0f;
constexpr float TARGET_NAME_SCALE = 0.6f;
// As many letters as fit before the panel's emblem; a longer name is cut.
constexpr unsigned TARGET_NAME_LETTERS = 13;

// Nothing without a target, or for a target that is not a player.
void Draw_Target_Name(const Player& player);
