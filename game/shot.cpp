/*
 * Sets up a shot's flight and answers, from its position, start and velocity, whether it goes on,
 * has flown its range or touches a wall. The tests change nothing, so acting on them is the
 * caller's part.
 */
#include "game/shot.h"

#include "game/collision_world.h"
#include "game/weapon_rules.h"

#include <cmath>

void Start_Flight(Shot& shot, const Shot_Rule& rule, float from_x, float from_y)
{
    shot.x = shot.start_x = from_x;
    shot.y = shot.start_y = from_y;
    shot.width = rule.width;
    shot.height = rule.height;
    shot.range = rule.range;
    shot.hit = false;
}

float Distance_Flown(const Shot& shot)
{
    const float dx = shot.x - shot.start_x, dy = shot.y - shot.start_y;
    return std::sqrt(dx * dx + dy * dy);
}

bool Past_Range(const Shot& shot)
{
    return Distance_Flown(shot) >= float(shot.range);
}

bool Flies(const Shot& shot)
{
    // In double, so that no float speed overflows on the way.
    const double speed_squared = double(shot.vx) * double(shot.vx) + double(shot.vy) * double(shot.vy);
    return std::isfinite(shot.start_x) && std::isfinite(shot.start_y) && std::isfinite(speed_squared) &&
           speed_squared > 0.0;
}

bool In_Wall(const Collision_World& world, const Shot& shot)
{
    const int left = static_cast<int>(shot.x);
    const int top = static_cast<int>(shot.y);
    // The cast drops the fraction: x 70.9 becomes 70, which is column 2.
    const int column = left / TILE_SIZE;
    // With y 30 and height 8 the bottom is 38, so rows 0 and 1 are tested.
    const int last_row = (top + static_cast<int>(shot.height)) / TILE_SIZE;
    for (int row = top / TILE_SIZE; row <= last_row; ++row) {
        if (world.Tile_Flags(column, row) & TILE_SOLID)
            return true;
    }
    return false;
}
