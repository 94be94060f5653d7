#pragma once
// Small maps the map tests write for themselves: tilesets of plain-coloured cells and map files
// under "fixtures/" of the test's working directory, loaded through map ids the test points at them.
#include "tools/art/canvas.h"
#include "world/map_file.h"

#include <string>
#include <vector>

class Map;

// A one-row tileset of 32 x 32 cells, one per colour, with its info file (info_words, or every
// cell NONSOLID when empty). Answers the paths for a map file's tileset list.
Tileset_Paths Write_Fixture_Tileset(const std::string& name, const std::vector<Colour>& cells,
                                    const std::string& info_words = "");

// A layer showing cell `cell` of a one-row tileset of `cells` cells.
Tile_Layer Cell_Layer(int tileset, int cell, int cells, int level);

// A map of rows x columns empty tiles using the given tilesets.
Map_Description Empty_Map(int rows, int columns, std::vector<Tileset_Paths> tilesets);

// Writes map as fixtures/<name>.map and makes map_id load it.
void Install_Fixture_Map(Map& map, uint8_t map_id, const std::string& name, const Map_Description& description);
