/*
 * Looks up weapon rules and turns an aim into projectile starts: Shot_Pattern takes one velocity
 * from Aim_Shot and spaces all projectiles along it.
 */
#include "game/weapon_rules.h"

#include "game/character_rules.h"

#include <cmath>

const Weapon_Rule* Weapon_Rule_Of(uint8_t kind)
{
    return kind < WEAPON_KINDS ? &WEAPON_RULES[kind] : nullptr;
}

const Weapon_Rule& Weapon_Rule_Of(Weapon_Kind kind)
{
    // Not range-checked, so kind must be a named enumerator; raw numbers belong in the uint8_t
    // overload.
    return WEAPON_RULES[static_cast<uint8_t>(kind)];
}

bool Aim_Shot(float speed, float from_x, float from_y, float aim_x, float aim_y, float& vx, float& vy)
{
    const float dx = aim_x - from_x, dy = aim_y - from_y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance < SAME_POINT)
        return false;
    vx = dx * speed / distance;
    vy = dy * speed / distance;
    return true;
}

std::vector<Shot_Start> Shot_Pattern(const Weapon_Rule& weapon, float spawn_x, float spawn_y, float aim_x, float aim_y)
{
    float vx = 0, vy = 0;
    if (!Aim_Shot(weapon.shot->speed, spawn_x, spawn_y, aim_x, aim_y, vx, vy))
        return {};
    std::vector<Shot_Start> shots;
    shots.push_back({spawn_x, spawn_y, vx, vy});
    for (int i = 1; i < weapon.shots; ++i) {
        // At speed 1000, three projectiles start 0, 20 and 40 pixels along the line of fire.
        const float ahead = SHOT_SPACING_SECONDS * float(i);
        shots.push_back({spawn_x + vx * ahead, spawn_y + vy * ahead, vx, vy});
    }
    return shots;
}
