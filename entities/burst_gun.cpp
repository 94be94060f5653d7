#include "entities/burst_gun.h"

#include "entities/bullet.h"
#include "entities/projectile_flight.h"

#include <cmath>

std::vector<Game_Object*> Make_Burst(Character& shooter, float spawn_x, float spawn_y, float aim_x,
                                     float aim_y, uint32_t timestamp)
{
    const float dx = aim_x - spawn_x;
    const float dy = aim_y - spawn_y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance < 0.0001f)
        Report_Zero_Aim();
    const float vx = dx * Bullet::SPEED / distance;
    const float vy = dy * Bullet::SPEED / distance;
    std::vector<Game_Object*> bullets;
    for (float lead : {0.0f, 0.02f, 0.04f})
        bullets.push_back(new Bullet(&shooter, spawn_x + lead * vx, spawn_y + lead * vy, vx, vy, timestamp));
    return bullets;
}

std::vector<Game_Object*> Burst_Gun::Make_Shot(Character& shooter, float spawn_x, float spawn_y,
                                               float aim_x, float aim_y)
{
    return Make_Burst(shooter, spawn_x, spawn_y, aim_x, aim_y, 0);
}
