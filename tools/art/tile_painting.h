#pragma once
// What the tileset painters share: a tileset is a list of named 32 x 32 cells, each painted on
// its own canvas and marked solid or not. tilesets.cpp lays them out in a sheet and writes the
// image, the game's info file and the Tiled tileset.
#include "tools/art/canvas.h"

#include <functional>
#include <string>
#include <vector>

constexpr int CELL = 32;

struct Tile_Cell {
    std::string name; // also the tile's type in Tiled, so map authors can find it
    bool solid;
    std::function<void(Canvas&)> paint; // on a transparent 32 x 32 canvas
};

std::vector<Tile_Cell> City_Cells();
std::vector<Tile_Cell> Interior_Cells();

class Art_Output;
// The pictures placed on maps as scenery (images/scenery/), with their Tiled image collection.
void Paint_Scenery(const Art_Output& output);
