#pragma once
// The client's one collision world, The_Collision_World: the loaded map points it at its own
// tiles. The server and the bot give each of their worlds its grid instead.
#include "game/collision_world.h"
#include "game/tile.h"

extern Collision_World The_Collision_World;

// Not owned; nullptr (the start) means no map: every cell is solid.
void Set_Collision_Grid(const Tile_Grid* grid);
const Tile_Grid* Collision_Grid();

// Tile_Flags of the client's collision grid.
int32_t Tile_Flags(int column, int row);

// The client's console lines when a wall or a character stops a mover (on by default).
void Set_Collision_Diagnostics(bool on);
