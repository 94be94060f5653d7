/*
 * Gives a character its size and full health, and starts each order afresh: it is placed first,
 * then aimed, and stopped when Order_Walk takes no order.
 */
#include "server/common/walker.h"

#include "game/character_rules.h"

Walker::Walker(uint8_t player_id, Collision_World& world) : Character(world), player_id(player_id)
{
    width = CHARACTER_WIDTH;
    height = CHARACTER_HEIGHT;
    Stats[STAT_HEALTH] = FULL_HEALTH;
    Stats[STAT_MAX_HEALTH] = FULL_HEALTH;
}

void Walker::Order(float to_x, float to_y, float goal_x, float goal_y)
{
    x = to_x;
    y = to_y;
    if (!Order_Walk(goal_x, goal_y))
        Stop_Walking();
}

void Walker::Walk(int ms)
{
    if (ms > 0)
        Character::Walk(ms);
}
