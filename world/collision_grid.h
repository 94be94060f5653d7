#pragma once
// The tiles that movement and projectile collision test against. The client points it at its
// loaded map; a server with several maps points it at the mover's map before moving it.
#include "world/tile.h"

// Not owned; nullptr (the start) means no map: every cell is solid.
void Set_Collision_Grid(const Tile_Grid* grid);
const Tile_Grid* Collision_Grid();

// Tile_Flags of the collision grid.
int32_t Tile_Flags(int column, int row);
