#pragma once
// The weapon in hand, in the HUD's panel under the health bar: its name, following the c key.
// Only the name: the projectiles' pictures are loaded by the first shot that flies, not by the HUD.
class Player;

// Under the panel's HEALTH label, left of its emblem.
constexpr float WEAPON_NAME_X = 585.0f, WEAPON_NAME_Y = 556.0f;
constexpr float WEAPON_NAME_SCALE = 0.6f;

// Nothing for a player without a weapon.
void Draw_Weapon_In_Hand(const Player& player);
