#pragma once
// The client's collision grid: the tiles of The_Collision_World, which the loaded map points at
// its own. The server and the bot give each of their worlds its grid instead.
#include "world/tile.h"

// Not owned; nullptr (the start) means no map: every cell is solid.
void Set_Collision_Grid(const Tile_Grid* grid);
const Tile_Grid* Collision_Grid();

// Tile_Flags of the client's collision grid.
int32_t Tile_Flags(int column, int row);
