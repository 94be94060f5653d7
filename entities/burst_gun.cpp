/*
 * Builds a volley: Shot_Pattern works out the starts and velocities from the weapon's rule, and
 * Make_Burst makes one Bullet for each.
 */
#include "entities/burst_gun.h"

#include "entities/bullet.h"
#include "entities/projectile_flight.h"


std::vector<Game_Object*> Make_Burst(Character& shooter, float spawn_x, float spawn_y, float aim_x,
                                     float aim_y, uint32_t timestamp)
{
    const std::vector<Shot_Start> volley =
        Shot_Pattern(Weapon_Rule_Of(Weapon_Kind::Burst_Gun), spawn_x, spawn_y, aim_x, aim_y);
    // An empty pattern is reported, and the caller then gets an empty vector.
    if (volley.empty())
        Report_Zero_Aim();
    std::vector<Game_Object*> bullets;
    for (const Shot_Start& start : volley)
        bullets.push_back(new Bullet(&shooter, start.x, start.y, start.vx, start.vy, timestamp));
    return bullets;
}

std::vector<Game_Object*> Burst_Gun::Make_Shot(Character& shooter, float spawn_x, float spawn_y,
                                               float aim_x, float aim_y)
{
    // Time stamp 0: fired now, nothing to catch up.
    return Make_Burst(shooter, spawn_x, spawn_y, aim_x, aim_y, 0);
}
