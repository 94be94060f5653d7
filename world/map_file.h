#pragma once
// The binary map file: what one map holds, read from bytes and written back to bytes.
//
// Little-endian throughout; int32 signed, float32 IEEE single, string = int32 byte count n then
// n bytes (no terminator). Fields follow each other with nothing between them:
//
//   magic                int32   21984 (0x55E0): the bytes E0 55 00 00
//   header text 1        string
//   header text 2        string
//   tileset count T      int32
//   T tilesets           info file path: string, texture path: string
//   region count R       int32
//   R regions            kind, name, target map, target region: 4 strings;
//                        point count P: int32; P x (x: int32, y: int32);
//                        arrival x: int32, arrival y: int32
//   rows                 int32
//   columns              int32
//   NPC count E          int32
//   E NPCs               script file: string, x: int32, y: int32 (top-left, map pixels)
//   scenery count S      int32
//   S scenery            x, y: float32; reserved: 4 bytes; depth offset, width, height: float32;
//                        reserved: 4 bytes; image path: string
//   rows x columns tiles row 0 first, column 0 first within a row:
//                        layer count L: int32;
//                        L x (tex_left, tex_top, tex_width, tex_height: float32,
//                             level: int32, tileset index: int32);
//                        flags: int32
//   anything after the last tile is ignored
#include "game/tile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

constexpr int32_t MAP_FILE_MAGIC = 21984;
// Map pixels travel as 16-bit values on the wire, so no map is wider or taller than this.
constexpr int32_t MAP_MAX_TILES_ACROSS = 2048;

struct Tileset_Paths {
    std::string info_path;    // "SOLID"/"NONSOLID" table of the tileset's cells
    std::string texture_path; // the tileset image

    bool operator==(const Tileset_Paths&) const = default;
};

// An area of the map the server acts on: a portal to another map or a place where players appear.
struct Map_Region {
    std::string kind;          // "portal", "spawn" or "respawn" (where only the dead stand again)
    std::string name;
    std::string target_map;    // map file a portal leads to ("" for a spawn)
    std::string target_region; // region of the target map where the portal's traveller arrives
    std::vector<std::pair<int32_t, int32_t>> points; // corner points, map pixels
    int32_t arrival_x = 0, arrival_y = 0;            // where a player placed here stands

    bool operator==(const Map_Region&) const = default;
};

// The bounding box of a region's corners; all zero for a region without corners.
struct Region_Bounds {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
Region_Bounds Bounds_Of(const Map_Region& region);

struct Npc_Record {
    std::string script; // Lua file run when the NPC is talked to
    int32_t x = 0, y = 0;

    bool operator==(const Npc_Record&) const = default;
};

struct Scenery_Record {
    float x = 0, y = 0;
    uint32_t reserved_1 = 0;
    float depth_offset = 0; // added to y for the depth key
    float width = 0, height = 0;
    uint32_t reserved_2 = 0;
    std::string image_path;

    bool operator==(const Scenery_Record&) const = default;
};

struct Map_Description {
    std::string header_1, header_2;
    std::vector<Tileset_Paths> tilesets;
    std::vector<Map_Region> regions;
    int32_t rows = 0, columns = 0;
    std::vector<Npc_Record> npcs;
    std::vector<Scenery_Record> scenery;
    Tile_Grid grid; // rows x columns, layers in file order, textures 0

    bool operator==(const Map_Description&) const = default;
};

struct Map_Read_Result {
    std::optional<Map_Description> map; // empty when the file cannot be used
    std::string error;                  // then: what is wrong, naming the file and the byte offset
    bool bad_magic = false;             // the failure was the first four bytes
};

// Reads a whole map file. Never reads past the bytes and never allocates more than they can
// fill: every count is checked against what is left. A tileset index outside the tilesets is an
// error too.
Map_Read_Result Read_Map_File(std::string_view bytes, const std::string& file_name);

// The bytes of a map file (the inverse of Read_Map_File; textures are not written).
std::string Write_Map_File(const Map_Description& map);
