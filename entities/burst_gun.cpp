/*
 * Builds a burst as separate bullets that share one velocity and differ only in where they start;
 * the gun's own shots pass time stamp 0.
 */
#include "entities/burst_gun.h"

#include "entities/bullet.h"
#include "entities/projectile_flight.h"


std::vector<Game_Object*> Make_Burst(Character& shooter, float spawn_x, float spawn_y, float aim_x,
                                     float aim_y, uint32_t timestamp)
{
    const Weapon_Rule& rule = Weapon_Rule_Of(Weapon_Kind::Burst_Gun);
    float vx = 0, vy = 0;
    if (!Aim_Shot(rule.shot->speed, spawn_x, spawn_y, aim_x, aim_y, vx, vy))
        Report_Zero_Aim();
    std::vector<Game_Object*> bullets;
    for (int i = 0; i < rule.shots; ++i) {
        // Seconds of flight, so lead times velocity is a distance: bullets 0, 1 and 2 start 0, 1
        // and 2 spacings along the path, the last made in front.
        const float lead = SHOT_SPACING_SECONDS * float(i);
        bullets.push_back(new Bullet(&shooter, spawn_x + lead * vx, spawn_y + lead * vy, vx, vy, timestamp));
    }
    return bullets;
}

std::vector<Game_Object*> Burst_Gun::Make_Shot(Character& shooter, float spawn_x, float spawn_y,
                                               float aim_x, float aim_y)
{
    return Make_Burst(shooter, spawn_x, spawn_y, aim_x, aim_y, 0);
}
