/*
 * Reads the size, then one word per cell, into a row-major table of flags. Only an impossible size
 * is an error; a bad or missing word still gives a table, but one without walls.
 */
#include "world/tileset_info.h"

#include <sstream>

Tileset_Info_Result Read_Tileset_Info(std::string_view text, const std::string& path)
{
    Tileset_Info_Result result;
    std::istringstream in{std::string(text)};
    long long columns = 0, rows = 0;
    in >> columns >> rows; // a failed extraction leaves 0
    if (columns < 0 || rows < 0 || columns > TILESET_MAX_CELLS_ACROSS || rows > TILESET_MAX_CELLS_ACROSS) {
        result.error = "TILESET INFO FILE " + path + " GIVES AN IMPOSSIBLE SIZE OF " + std::to_string(columns) +
                       " x " + std::to_string(rows) + " CELLS";
        return result;
    }
    Tileset_Info info;
    info.columns = static_cast<int>(columns);
    info.rows = static_cast<int>(rows);
    // The range check above keeps this at 1024 x 1024 = 1048576 cells at most.
    const size_t cells = size_t(info.columns) * size_t(info.rows);
    info.cell_flags.reserve(cells);
    std::string word;
    for (size_t i = 0; i < cells; ++i) {
        if (!(in >> word) || (word != "SOLID" && word != "NONSOLID")) {
            info.complete = false;
            break;
        }
        info.cell_flags.push_back(word == "SOLID" ? CELL_SOLID : CELL_NONSOLID);
    }
    // Flags read before the bad word are dropped too: a 2 x 2 table with three good words becomes
    // four CELL_NONSOLID.
    if (!info.complete)
        info.cell_flags.assign(cells, CELL_NONSOLID);
    result.info = std::move(info);
    return result;
}
