/*
 * Turns one ready start into one new Bullet; the aim point goes unused because start already
 * carries the velocity.
 */
#include "entities/bullet_gun.h"

#include "entities/bullet.h"

Game_Object* Bullet_Gun::Make_Projectile(Character& shooter, const Shot_Start& start, float /*aim_x*/, float /*aim_y*/,
                                         uint32_t timestamp)
{
    return new Bullet(&shooter, start.x, start.y, start.vx, start.vy, timestamp);
}
