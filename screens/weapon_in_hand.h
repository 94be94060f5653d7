#pragma once
// The weapon in hand, in the HUD's panel under the health bar: its name and a picture of what it
// fires (one bullet, the burst's three, a rocket). It follows the c key.
class Player;

// Under the panel's HEALTH label, left of its emblem.
constexpr float WEAPON_NAME_X = 585.0f, WEAPON_NAME_Y = 556.0f;
constexpr float WEAPON_PICTURE_X = 585.0f, WEAPON_PICTURE_Y = 572.0f;
constexpr float WEAPON_NAME_SCALE = 0.6f;

// Nothing for a player without a weapon.
void Draw_Weapon_In_Hand(const Player& player);
