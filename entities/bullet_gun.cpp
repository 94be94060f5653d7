/*
 * Makes the gun's single bullet, with time stamp 0 so that it is not flown on.
 */
#include "entities/bullet_gun.h"

#include "entities/bullet.h"

std::vector<Game_Object*> Bullet_Gun::Make_Shot(Character& shooter, float spawn_x, float spawn_y,
                                                float aim_x, float aim_y)
{
    return {new Bullet(spawn_x, spawn_y, aim_x, aim_y, &shooter, 0)};
}
