#pragma once
// A player's character as the server and the bot walk it: a plain Body of a character's size,
// walked by the game's walk (game/walk.h) in the collision world it is handed, so that a wall or
// a bump stops it as on the client.
#include "game/body.h"

#include <cstdint>

// A character standing at (x, y) on the map.
Body Character_Body(uint8_t map_id, float x, float y);

// Stands the body at (x, y) and walks it toward (target_x, target_y); a target on its own centre
// is no order: it stands.
void Order_From(Body& body, float x, float y, float target_x, float target_y);
