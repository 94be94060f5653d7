/*
 * Turns a map file into the tiles, tilesets, scenery and NPCs of the running client. Load_Map
 * checks the file, drops the old textures and copies the records; SliceMap then makes the tileset
 * textures, which Load_Map finally hands to each tile layer. Map_Texture collects the textures
 * made here and Free_Textures deletes them at the next load or on destruction, so both need a
 * current GL context.
 */
#include "world/map.h"

#include "core/log.h"
#include "core/strings.h"
#include "core/whole_file.h"
#include "entities/npc.h"
#include "graphics/texture.h"
#include "world/collision_grid.h"
#include "world/map_ids.h"
#include "world/tileset_info.h"
#include "world/world.h"

#include <GL/gl.h>

#include <algorithm>
#include <iostream>

Map* The_Map = nullptr;

Map::Map()
{
    map_names = Map_Files(); // the table the server and the bot share
    The_Map = this;
    // Registers the member's address, which stays the same across loads.
    Set_Collision_Grid(&grid);
}

Map::~Map()
{
    Free_Textures();
    // A Map made later has taken over both pointers; destroying this one must then leave them
    // alone.
    if (Collision_Grid() == &grid)
        Set_Collision_Grid(nullptr);
    if (The_Map == this)
        The_Map = nullptr;
}

std::string Map::MapID_To_String(uint8_t map_id) const
{
    const auto found = map_names.find(map_id);
    // The dereference below relies on the fatal Report not returning, since found would be end().
    if (found == map_names.end())
        Report("COULD NOT CONVERT A MAP ID TO A STRING, INSIDE OF MAPID_TO_STRING!!! MAPID = " + Int_To_String(map_id),
               REPORT_FATAL);
    return found->second;
}

// Asks this map's own grid, whichever grid the collision world points at.
int32_t Map::Tile_Flags(int column, int row) const
{
    return ::Tile_Flags(grid, column, row);
}

void Map::Load_Map(uint8_t map_id)
{
    const std::string name = MapID_To_String(map_id);

    std::string bytes;
    if (std::optional<std::string> file = Read_Whole_File(name))
        bytes = std::move(*file);
    else
        Report("COULDNT OPEN THE MAP FILE " + name + " !!!", REPORT_FATAL);
    // The whole file is checked before anything is replaced: a bad map is never half used.
    Map_Read_Result read = Read_Map_File(bytes, name);
    if (!read.map)
        Report(read.error, REPORT_FATAL);
    Map_Description& file = *read.map;

    // Every map change would otherwise keep the old map's pictures in video memory for good.
    Free_Textures();
    regions.clear();
    header_1 = file.header_1;
    header_2 = file.header_2;

    // Fresh entries, so no cells or texture names of the old map remain; SliceMap fills them in
    // from the paths set here.
    tilesets.assign(file.tilesets.size(), Tileset{});
    for (size_t i = 0; i < tilesets.size(); ++i) {
        tilesets[i].info_path = file.tilesets[i].info_path;
        tilesets[i].texture_path = file.tilesets[i].texture_path;
        std::cout << tilesets[i].info_path << " <----- info file path read in\n"
                  << tilesets[i].texture_path << " <----- texture path read in\n\n";
    }
    std::cout.flush();

    regions = std::move(file.regions);
    rows = file.rows;
    columns = file.columns;

    // The World owns the NPCs from here on; Load_Map keeps no pointer and removes none of the
    // previous map's.
    for (const Npc_Record& record : file.npcs)
        The_World.Register(new Npc(record.script, float(record.x), float(record.y)), 0);

    // Resizing keeps existing elements, so the loop must overwrite each field or a value of the
    // old map would stay.
    scenery.resize(file.scenery.size());
    for (size_t i = 0; i < scenery.size(); ++i) {
        const Scenery_Record& record = file.scenery[i];
        Scenery& s = scenery[i];
        s.x = record.x;
        s.y = record.y;
        s.reserved_1 = record.reserved_1;
        s.depth_offset = record.depth_offset;
        s.width = record.width;
        s.height = record.height;
        s.reserved_2 = record.reserved_2;
        s.image_path = record.image_path;
        s.texture = Map_Texture(s.image_path);
    }

    grid = std::move(file.grid);
    // Must come before the loop below, which copies the texture names made here; the reader leaves
    // them 0.
    SliceMap();

    for (auto& row : grid) {
        for (Tile& tile : row) {
            for (Tile_Layer& layer : tile.layers)
                layer.texture = tilesets[size_t(layer.tileset_index)].texture; // index checked by the reader
            // stable_sort takes a buffer from the heap each call; most tiles come in order already.
            const auto by_level = [](const Tile_Layer& a, const Tile_Layer& b) { return a.level < b.level; };
            // Stable, so layers of one level keep their file order: levels 1, 0, 1 become 0, the
            // first 1, the second 1.
            if (!std::is_sorted(tile.layers.begin(), tile.layers.end(), by_level))
                std::stable_sort(tile.layers.begin(), tile.layers.end(), by_level);
        }
    }
}

unsigned Map::Map_Texture(const std::string& path)
{
    textures.push_back(Load_Texture(path));
    return textures.back();
}

void Map::Free_Textures()
{
    if (!textures.empty())
        glDeleteTextures(GLsizei(textures.size()), textures.data());
    // Forgets the deleted names, so a second call cannot delete textures that GL has since given
    // the same names.
    textures.clear();
}

// Needs the tileset paths in place. The cells built here form a separate table: the map's own
// tiles keep the coordinates and flags of the map file.
void Map::SliceMap()
{
    for (size_t index = 0; index < tilesets.size(); ++index) {
        Tileset& t = tilesets[index];
        t.texture = Map_Texture(t.texture_path);

        std::string text;
        if (std::optional<std::string> file = Read_Whole_File(t.info_path))
            text = std::move(*file);
        else
            Report("COULDNT OPEN DATA FOR A TILESET INSIDE MAP::SLICEMAP. FILENAME IS: " + t.info_path, REPORT_FATAL);
        const Tileset_Info_Result read = Read_Tileset_Info(text, t.info_path);
        if (!read.info)
            Report(read.error, REPORT_FATAL);
        const Tileset_Info& info = *read.info;

        t.cell_columns = info.columns;
        t.cell_rows = info.rows;
        t.cells.assign(info.cell_flags.size(), Tile{});
        for (size_t i = 0; i < t.cells.size(); ++i) {
            const int column = int(i) % info.columns;
            const int row = int(i) / info.columns;
            Tile_Layer layer;
            layer.texture = t.texture;
            layer.tileset_index = int32_t(index);
            // Texture coordinates are fractions of the image: with 8 columns and 4 rows, cell 10
            // is column 2, row 1, so left is 0.25, top 0.25, width 0.125 and height 0.25.
            layer.tex_left = float(column) / float(info.columns);
            layer.tex_top = float(row) / float(info.rows);
            layer.tex_width = 1.0f / float(info.columns);
            layer.tex_height = 1.0f / float(info.rows);
            layer.level = 0;
            t.cells[i].layers = {layer};
            t.cells[i].flags = info.cell_flags[i];
        }
    }
}
