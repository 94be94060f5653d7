/*
 * Holds the client's one collision world; the functions forward to it, so a new grid or setting
 * applies from the next test.
 */
#include "world/collision_grid.h"

Collision_World The_Collision_World(nullptr);

void Set_Collision_Grid(const Tile_Grid* grid)
{
    The_Collision_World.grid = grid;
}

const Tile_Grid* Collision_Grid()
{
    return The_Collision_World.grid;
}

int32_t Tile_Flags(int column, int row)
{
    return The_Collision_World.Tile_Flags(column, row);
}

void Set_Collision_Diagnostics(bool on)
{
    The_Collision_World.diagnostics = on;
}
