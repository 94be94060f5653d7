/*
 * Order turns a goal into a velocity, Walk spends time on it, and On_Moved clears both.
 */
#include "server/walker.h"

#include "world/collision.h"

#include <cmath>

Walker::Walker(uint8_t player_id) : player_id(player_id)
{
    width = PLAYER_WIDTH;
    height = PLAYER_HEIGHT;
    Stats[STAT_HEALTH] = 100;
    Stats[STAT_MAX_HEALTH] = 100;
}

void Walker::Order(float to_x, float to_y, float goal_x, float goal_y)
{
    x = to_x;
    y = to_y;
    const float dx = goal_x - (x + width * 0.5f), dy = goal_y - (y + height * 0.5f);
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Written as a negation so that a NaN distance also stops the walker.
    if (!(distance > 0.0001f)) {
        On_Moved();
        return;
    }
    target_x = goal_x;
    target_y = goal_y;
    vx = dx * WALK_SPEED / distance;
    vy = dy * WALK_SPEED / distance;
}

void Walker::Walk(int ms)
{
    if (!Walking() || ms <= 0)
        return;
    Sweep_Move(*this, ms, vx, vy);
    if (!Walking())
        return;
    const float centre_x = x + width * 0.5f, centre_y = y + height * 0.5f;
    // The dot product turns non-negative once the centre is level with or past the target, so an
    // overshoot is caught and pulled back.
    if ((centre_x - target_x) * vx + (centre_y - target_y) * vy >= 0) {
        x = target_x - width * 0.5f;
        y = target_y - height * 0.5f;
        On_Moved();
    }
}

void Walker::On_Moved()
{
    vx = vy = 0;
    target_x = target_y = -1;
}
