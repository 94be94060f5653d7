/*
 * Builds the launcher's projectile: each start it is given becomes one new Rocket, returned
 * unregistered.
 */
#include "entities/rocket_launcher.h"

#include "entities/rocket.h"

Game_Object* Rocket_Launcher::Make_Projectile(Character& shooter, const Shot_Start& start, float aim_x, float aim_y,
                                              uint32_t timestamp)
{
    return new Rocket(start.x, start.y, aim_x, aim_y, &shooter, timestamp);
}
