#pragma once
// Walker: a player's character as the server (and the bot) walks it, with the client's own rules:
// an order aims it at a point at 200 px/s; each step sweeps it in 10 ms steps against the tiles of
// the collision grid and the other characters of its map, and puts it exactly on the point when
// its centre reaches it. A wall or a bump stops it, as on the client.
#include "world/character.h"

#include <cstdint>

constexpr float WALK_SPEED = 200;       // pixels per second
constexpr float PLAYER_WIDTH = 19;
constexpr float PLAYER_HEIGHT = 37;

class Walker final : public Character {
public:
    explicit Walker(uint8_t player_id);
    Walker(const Walker&) = delete;
    Walker& operator=(const Walker&) = delete;

    // Stands at (x, y) and walks toward (target_x, target_y); a target on its own centre is no order.
    void Order(float x, float y, float target_x, float target_y);
    // Walks ms milliseconds on the current collision grid (Set_Collision_Grid).
    void Walk(int ms);
    void On_Moved() override; // stops
    bool Walking() const { return target_x >= 0 || target_y >= 0; }

    const uint8_t player_id;
    float target_x = -1, target_y = -1;
};
