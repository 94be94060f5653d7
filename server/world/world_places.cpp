// Where a player is put down (entering, standing again): never onto another player, whom neither
// could then walk away from, nor into a wall.
#include "server/world/shared_world.h"

#include "game/character_rules.h"
#include "server/world/player_registry.h"
#include "game/collision.h"
#include "game/collision_world.h"
#include "game/tile.h"
#include "server/common/character_body.h"

#include <cmath>

namespace {

// Candidate spots lie on a grid a body apart, in rings around the wanted spot.
constexpr float STEP_X = CHARACTER_WIDTH - BODY_LEFT + 2;
constexpr float STEP_Y = CHARACTER_HEIGHT - BODY_TOP + 2;
constexpr int RINGS = 12;

bool Foot_In_A_Wall(const Collision_World& world, const Body& c)
{
    const int left = int(std::floor(c.x / TILE_SIZE)), right = int(std::floor((c.x + c.width) / TILE_SIZE));
    const int top = int(std::floor((c.y + FOOT_TOP) / TILE_SIZE));
    const int bottom = int(std::floor((c.y + c.height) / TILE_SIZE));
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column)
            if (world.Tile_Flags(column, row) & TILE_SOLID)
                return true;
    return false;
}

bool Touches_Anyone(const Collision_World& world, const Body& c, const Body* self)
{
    for (const Body* other : world.characters)
        if (other != self && other->map_id == c.map_id && Bodies_Overlap(*other, c))
            return true;
    return false;
}

} // namespace

Map_Point Shared_World::Free_Spot(uint8_t map_id, float x, float y, const Body* self)
{
    const Collision_World& world = World_Of(map_id);
    Body probe = Character_Body(map_id, x, y);
    for (int ring = 0; ring <= RINGS; ++ring) {
        for (int dy = -ring; dy <= ring; ++dy) {
            for (int dx = -ring; dx <= ring; ++dx) {
                if (std::abs(dx) != ring && std::abs(dy) != ring)
                    continue; // inside: an earlier ring
                probe.x = x + float(dx) * STEP_X;
                probe.y = y + float(dy) * STEP_Y;
                if (!Touches_Anyone(world, probe, self) && (ring == 0 || !Foot_In_A_Wall(world, probe)))
                    return {probe.x, probe.y};
            }
        }
    }
    return {x, y}; // a crowd this large around one spot: keep the wanted one
}

void Shared_World::Place(World_Player& player, const Character_Place& place)
{
    const Map_Point spot = Free_Spot(place.map_id, place.x, place.y, nullptr);
    player.body = Character_Body(place.map_id, spot.x, spot.y);
    Join(World_Of(place.map_id).characters, player.body);
}
