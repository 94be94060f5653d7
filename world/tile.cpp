/*
 * Looks up tile flags in a given grid or the shared current one; any cell outside counts as solid.
 */
#include "world/tile.h"

#include "world/collision_grid.h"

#include <cstddef>

namespace {
const Tile_Grid* collision_grid = nullptr;
}

int32_t Tile_Flags(const Tile_Grid& grid, int column, int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= grid.size())
        return TILE_SOLID;
    const auto& cells = grid[static_cast<std::size_t>(row)];
    if (column < 0 || static_cast<std::size_t>(column) >= cells.size())
        return TILE_SOLID;
    return cells[static_cast<std::size_t>(column)].flags;
}

void Set_Collision_Grid(const Tile_Grid* grid)
{
    // Only the pointer is kept, so the grid must outlive its use here.
    collision_grid = grid;
}

const Tile_Grid* Collision_Grid()
{
    return collision_grid;
}

int32_t Tile_Flags(int column, int row)
{
    // With no grid set, zero rows make even (0, 0) solid.
    static const Tile_Grid no_map;
    return Tile_Flags(collision_grid ? *collision_grid : no_map, column, row);
}
