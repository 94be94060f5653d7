/*
 * Builds what a map load needs, partly on disk and partly in memory: a tileset's picture and info
 * text, layers that point into it, and an empty grid to fill in. A test edits the Map_Description
 * it gets from here, then installs it, which writes the map file and points a map id at it. The
 * install must come before Load_Map is called with that id.
 */
#include "tests/world/map_fixtures.h"

#include "tests/graphics/fixture_images.h"
#include "world/map.h"

Tileset_Paths Write_Fixture_Tileset(const std::string& name, const std::vector<Colour>& cells,
                                    const std::string& info_words)
{
    Canvas image(int(cells.size()) * TILE_SIZE, TILE_SIZE);
    for (size_t i = 0; i < cells.size(); ++i)
        image.Fill_Rect(int(i) * TILE_SIZE, 0, TILE_SIZE, TILE_SIZE, cells[i]);
    std::string words = info_words;
    if (words.empty())
        for (size_t i = 0; i < cells.size(); ++i)
            words += " NONSOLID";
    Tileset_Paths paths;
    paths.texture_path = Write_Fixture_Png(name + ".png", image);
    paths.info_path = Write_Fixture_Text(name + ".txt", std::to_string(cells.size()) + " 1\n" + words + "\n");
    return paths;
}

Tile_Layer Cell_Layer(int tileset, int cell, int cells, int level)
{
    Tile_Layer layer;
    layer.tileset_index = tileset;
    // Texture coordinates are fractions of the whole image: cell 2 of 3 starts at 2/3 and is 1/3
    // wide.
    layer.tex_left = float(cell) / float(cells);
    layer.tex_top = 0;
    layer.tex_width = 1.0f / float(cells);
    layer.tex_height = 1;
    layer.level = level;
    return layer;
}

Map_Description Empty_Map(int rows, int columns, std::vector<Tileset_Paths> tilesets)
{
    Map_Description d;
    d.rows = rows;
    d.columns = columns;
    d.tilesets = std::move(tilesets);
    d.grid.assign(size_t(rows), std::vector<Tile>(size_t(columns)));
    return d;
}

void Install_Fixture_Map(Map& map, uint8_t map_id, const std::string& name, const Map_Description& description)
{
    const std::string bytes = Write_Map_File(description);
    map.map_names[map_id] = Write_Fixture_Text(name + ".map", bytes);
}
