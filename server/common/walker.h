#pragma once
// Walker: a player's character as the server (and the bot) walks it, with the client's own walk
// (game/walk.h): an order aims it at a point; each step sweeps it against the tiles and the
// other characters of its map's collision world, and puts it exactly on the point when its
// centre reaches it. A wall or a bump stops it, as on the client.
#include "world/character.h"

#include <cstdint>

class Walker final : public Character {
public:
    // In the collision world of its map.
    Walker(uint8_t player_id, Collision_World& world);
    Walker(const Walker&) = delete;
    Walker& operator=(const Walker&) = delete;

    // Stands at (x, y) and walks toward (target_x, target_y); a target on its own centre is no order.
    void Order(float x, float y, float target_x, float target_y);
    // Walks ms milliseconds in its collision world; nothing for ms <= 0.
    void Walk(int ms);

    const uint8_t player_id;
};
