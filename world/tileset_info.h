#pragma once
// A tileset info file: which cells of a tileset image are walls. Plain text, white-space
// separated: cell columns W, cell rows H, then W x H words "SOLID" or "NONSOLID", row by row.
// The image is W x 32 pixels wide and H x 32 high.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Larger tilesets would not fit in a texture.
constexpr int TILESET_MAX_CELLS_ACROSS = 1024;

constexpr int32_t CELL_SOLID = 1;
constexpr int32_t CELL_NONSOLID = 2;

struct Tileset_Info {
    int columns = 0, rows = 0;
    std::vector<int32_t> cell_flags; // columns x rows, row-major: CELL_SOLID or CELL_NONSOLID
    // False when a word was missing or not SOLID/NONSOLID: then every cell is CELL_NONSOLID.
    bool complete = true;
};

struct Tileset_Info_Result {
    std::optional<Tileset_Info> info;
    std::string error; // names the file when the size cannot be a tileset's
};

// Sizes that are missing or not numbers count as 0; sizes outside 0..TILESET_MAX_CELLS_ACROSS
// are an error (they would ask for an absurd number of cells).
Tileset_Info_Result Read_Tileset_Info(std::string_view text, const std::string& path);
