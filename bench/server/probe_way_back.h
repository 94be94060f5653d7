#pragma once
// The way a relay probe walks back to the other probe after it stood again far off: the open
// tiles of the map searched breadth first from its feet to the other's, then, of the next few
// tiles of that way, the farthest its feet reach in a straight line without a wall or a portal
// (a portal would take it to another map).
#include "game/body.h"
#include "game/tile.h"

#include <cstdint>
#include <optional>

struct World_Map;

struct Leg {
    float target_x = 0, target_y = 0; // the centre's target, as a move aims it
};

// Every leg aims at the middle of a tile across; the timed moves aim elsewhere, so that a late
// relay of a leg is never taken for theirs.
inline bool Aims_Like_A_Leg(uint16_t target_x)
{
    return target_x % TILE_SIZE == TILE_SIZE / 2;
}

// Tiles of the way within which the probe is near enough and walks no more.
constexpr int NEAR_TILES = 3;

// The next leg toward (to_x, to_y), a body's top-left corner; nothing when the body is near
// enough or no way leads there.
std::optional<Leg> Next_Leg(const World_Map& map, const Body& body, float to_x, float to_y);
