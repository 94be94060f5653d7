#pragma once
// Collision_World: what movement and shots collide with on one map: its tiles and the bodies on
// it (characters and projectiles). A body is in exactly one world, the one it was made in or
// moved to; the sweeps and hit tests of a body look at its world only. The server keeps one world
// per map and each bot one of its own, so nobody bumps into a body of another map or another bot.
// The client has one, The_Collision_World, and the global registries Characters and Projectiles
// and Set_Collision_Grid are its lists and its grid.
#include "world/tile.h"

#include <cstdint>
#include <vector>

class Character;
class Projectile;

struct Collision_World {
    Collision_World() = default;
    explicit Collision_World(const Tile_Grid* grid) : grid(grid) {}
    Collision_World(const Collision_World&) = delete;
    Collision_World& operator=(const Collision_World&) = delete;

    // Tile_Flags of the grid; every cell is solid without one.
    int32_t Tile_Flags(int column, int row) const;

    const Tile_Grid* grid = nullptr;      // not owned
    std::vector<Character*> characters;   // not owned, in order of joining
    std::vector<Projectile*> projectiles; // not owned, in order of joining
    // The sweeps write a console line when a wall or a character stops a mover.
    bool diagnostics = true;
};

// The client's one world.
extern Collision_World The_Collision_World;
