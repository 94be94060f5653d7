#pragma once
// Body: a character or a shot as the game's rules see it, on the client, the server and the bot
// alike: a rectangle on a map, its velocity and the point it walks to. Plain data; the rules that
// move it are free functions that are handed the collision world (game/walk.h, game/collision.h).
// Map pixels (y grows downward) and pixels per second.
#include <cstdint>

struct Body {
    float x = 0, y = 0; // top-left corner
    float height = 0, width = 0;
    float vx = 0, vy = 0;
    float move_target_x = -1.0f; // both -1: not walking
    float move_target_y = -1.0f;
    uint8_t map_id = 0;
};
