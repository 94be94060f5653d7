#include "net/local_player_place.h"

#include "core/console_line.h"
#include "entities/player.h"
#include "game/character_rules.h"
#include "world/map.h"
#include "game/tile.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

bool On_The_Map(float x, float y)
{
    // Written so that a NaN fails every test.
    return x >= 0.0f && x < float(The_Map->columns * TILE_SIZE) && y >= 0.0f && y < float(The_Map->rows * TILE_SIZE);
}

// The cell under a point, held to the map (a point that is not a number counts as the first cell).
int Cell_On_Map(float at, int cells)
{
    const float cell = std::floor(at / float(TILE_SIZE));
    return cell >= 0.0f ? int(std::min(cell, float(cells - 1))) : 0;
}

// Stands the player with its feet in the middle of the cell, when that cell is open and the
// place is on the map.
bool Stand_In(int column, int row)
{
    if (The_Map->Tile_Flags(column, row) & TILE_SOLID)
        return false;
    const float feet_height = The_Player->height - FOOT_TOP;
    const float x = float(column * TILE_SIZE) + (float(TILE_SIZE) - The_Player->width) * 0.5f;
    const float y = float(row * TILE_SIZE) + (float(TILE_SIZE) - feet_height) * 0.5f - FOOT_TOP;
    if (!On_The_Map(x, y))
        return false;
    The_Player->x = x;
    The_Player->y = y;
    return true;
}

// Where we were was on the map we came from, which may be larger than this one: we stand on the
// open cell of this map nearest to it, ring by ring around it, so that we are drawn on the map
// and can walk. A map without one leaves us where we were.
void Onto_The_Map()
{
    const int columns = The_Map->columns, rows = The_Map->rows;
    const int column = Cell_On_Map(The_Player->x + The_Player->width * 0.5f, columns);
    const int row = Cell_On_Map(The_Player->y + The_Player->height * 0.5f, rows);
    for (int ring = 0; ring < std::max(columns, rows); ++ring) {
        for (int c = column - ring; c <= column + ring; ++c)
            if (Stand_In(c, row - ring) || Stand_In(c, row + ring))
                return;
        for (int r = row - ring + 1; r < row + ring; ++r)
            if (Stand_In(column - ring, r) || Stand_In(column + ring, r))
                return;
    }
}

} // namespace

void Place_Local_Player(float x, float y)
{
    if (!On_The_Map(x, y)) {
        (Console_Line() << x << "  " << y << " <--- X,Y for us off the map, we stay where we were\n")
            .Write_To(std::cout);
        if (!On_The_Map(The_Player->x, The_Player->y))
            Onto_The_Map();
        return;
    }
    The_Player->x = x;
    The_Player->y = y;
}
