/*
 * Builds a Body of a character's size and gives it orders; the position is set before Order_Walk,
 * and a refused order ends any earlier walk.
 */
#include "server/common/character_body.h"

#include "game/character_rules.h"
#include "game/walk.h"

Body Character_Body(uint8_t map_id, float x, float y)
{
    Body body;
    body.x = x;
    body.y = y;
    body.width = CHARACTER_WIDTH;
    body.height = CHARACTER_HEIGHT;
    body.map_id = map_id;
    return body;
}

void Order_From(Body& body, float x, float y, float target_x, float target_y)
{
    body.x = x;
    body.y = y;
    if (!Order_Walk(body, target_x, target_y))
        Stop_Walking(body);
}
