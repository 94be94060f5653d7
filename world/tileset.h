#pragma once
// A tileset of the loaded map: its image as a texture and the cells its info file describes.
#include "game/tile.h"

#include <string>
#include <vector>

struct Tileset {
    std::string info_path;
    std::string texture_path;
    unsigned texture = 0; // Load_Texture(texture_path), by SliceMap
    int cell_rows = 0;
    int cell_columns = 0;
    // cell_rows x cell_columns, row-major: flags CELL_SOLID / CELL_NONSOLID and one layer showing
    // the cell. The map's own tile records decide drawing and walls; these only describe the image.
    std::vector<Tile> cells;
};
