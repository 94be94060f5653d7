/*
 * Checks the column against its own row's length, so rows may differ in width and each ends in
 * solid cells.
 */
#include "game/tile.h"

#include <cstddef>

int32_t Tile_Flags(const Tile_Grid& grid, int column, int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= grid.size())
        return TILE_SOLID;
    const auto& cells = grid[static_cast<std::size_t>(row)];
    if (column < 0 || static_cast<std::size_t>(column) >= cells.size())
        return TILE_SOLID;
    return cells[static_cast<std::size_t>(column)].flags;
}
