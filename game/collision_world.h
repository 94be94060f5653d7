#pragma once
// Collision_World: what movement and shots collide with on one map: its tiles and the bodies on
// it (characters and shots). A body is in the world its owner put it in; the sweeps and hit tests
// are handed the world and look at its bodies only. The server keeps one world per map and each
// bot one of its own, so nobody bumps into a body of another map or another bot; the client has
// one for its map.
#include "game/tile.h"

#include <cstdint>
#include <vector>

struct Body;
struct Shot;

struct Collision_World {
    // grid nullptr: no map yet, every cell is solid.
    explicit Collision_World(const Tile_Grid* grid) : grid(grid) {}
    Collision_World(const Collision_World&) = delete;
    Collision_World& operator=(const Collision_World&) = delete;

    // Tile_Flags of the grid; every cell is solid without one.
    int32_t Tile_Flags(int column, int row) const;

    const Tile_Grid* grid;                // not owned
    std::vector<Body*> characters;        // not owned, in order of joining
    std::vector<Shot*> projectiles;       // not owned, in order of joining
    // The sweeps write a console line when a wall or a character stops a mover.
    bool diagnostics = true;
};

// Adds the body to the end of the list, or takes it out (nothing when it is not in it).
void Join(std::vector<Body*>& bodies, Body& body);
void Leave(std::vector<Body*>& bodies, const Body& body);
void Join(std::vector<Shot*>& shots, Shot& shot);
void Leave(std::vector<Shot*>& shots, const Shot& shot);
