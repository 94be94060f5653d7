/*
 * Each shot is a single new rocket, returned unregistered, with timestamp 0 to skip the catch-up.
 */
#include "entities/rocket_launcher.h"

#include "entities/rocket.h"

std::vector<Game_Object*> Rocket_Launcher::Make_Shot(Character& shooter, float spawn_x,
                                                     float spawn_y, float aim_x, float aim_y)
{
    return {new Rocket(spawn_x, spawn_y, aim_x, aim_y, &shooter, 0)};
}
