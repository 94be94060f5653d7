/*
 * Holds the client's world, and binds the two global lists as references to its vectors, so both
 * names reach the same storage.
 */
#include "world/collision_world.h"

#include "world/character.h"
#include "world/projectile.h"

Collision_World The_Collision_World;
std::vector<Character*>& Characters = The_Collision_World.characters;
std::vector<Projectile*>& Projectiles = The_Collision_World.projectiles;

int32_t Collision_World::Tile_Flags(int column, int row) const
{
    // An empty grid stands in for a missing one, so a null pointer is not dereferenced.
    static const Tile_Grid no_map;
    return ::Tile_Flags(grid ? *grid : no_map, column, row);
}
