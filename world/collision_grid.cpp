#include "world/collision_grid.h"

namespace {
const Tile_Grid* collision_grid = nullptr;
}

void Set_Collision_Grid(const Tile_Grid* grid)
{
    collision_grid = grid;
}

const Tile_Grid* Collision_Grid()
{
    return collision_grid;
}

int32_t Tile_Flags(int column, int row)
{
    static const Tile_Grid no_map;
    return Tile_Flags(collision_grid ? *collision_grid : no_map, column, row);
}
