#pragma once
// One cell of a tile map: its solidity and the pictures drawn in it. Shared by the client, which
// draws the layers, and by everything that only needs the walls (server, tools).
#include "game/tile_layers.h"

#include <cstdint>
#include <vector>

constexpr int TILE_SIZE = 32; // pixels, both directions
constexpr int32_t TILE_SOLID = 1; // bit 0 of Tile::flags: nothing may enter the cell

struct Tile {
    int32_t flags = 0; // TILE_SOLID; the other bits are not used by the game
    Tile_Layers layers; // sorted by level once a map is loaded

    bool operator==(const Tile&) const = default;
};

// Rows of columns, row-major: grid[row][column].
using Tile_Grid = std::vector<std::vector<Tile>>;

// Flags of a cell; every cell outside the grid is solid, so a map is walled in at its edges.
int32_t Tile_Flags(const Tile_Grid& grid, int column, int row);
