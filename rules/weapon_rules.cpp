/*
 * Finds weapon rules by kind and computes a shot's velocity by scaling its direction to the speed.
 */
#include "rules/weapon_rules.h"

#include "rules/character_rules.h"

#include <cmath>

const Weapon_Rule* Weapon_Rule_Of(uint8_t kind)
{
    return kind < WEAPON_KINDS ? &WEAPON_RULES[kind] : nullptr;
}

const Weapon_Rule& Weapon_Rule_Of(Weapon_Kind kind)
{
    return WEAPON_RULES[static_cast<uint8_t>(kind)];
}

bool Aim_Shot(float speed, float from_x, float from_y, float aim_x, float aim_y, float& vx, float& vy)
{
    const float dx = aim_x - from_x, dy = aim_y - from_y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance < SAME_POINT)
        return false;
    // An aim 3 right and 4 down at speed 1000 gives (600, 800).
    vx = dx * speed / distance;
    vy = dy * speed / distance;
    return true;
}
