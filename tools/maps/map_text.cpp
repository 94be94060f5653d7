/*
 * Writes a Map_Description as plain text, section by section, in the order the lists have in
 * memory. Nothing is sorted or looked up, so two maps give the same text only if their records
 * also come in the same order. Strings pass through Quoted; the grid is walked twice, first for a
 * picture of the solid cells and then for the details of each tile.
 */
#include "tools/maps/map_text.h"

#include "world/map_file.h"

#include <iomanip>
#include <sstream>

namespace {
// Puts the text in double quotes and a backslash before any quote or backslash inside it, so an
// empty string shows as "" and spaces at the ends stay visible.
std::string Quoted(const std::string& s)
{
    std::ostringstream out;
    out << std::quoted(s);
    return out.str();
}
}

std::string Describe_Map(const Map_Description& map)
{
    std::ostringstream out;
    out << "header 1: " << Quoted(map.header_1) << "\n";
    out << "header 2: " << Quoted(map.header_2) << "\n";
    out << "size: " << map.columns << " columns x " << map.rows << " rows\n";

    out << "tilesets: " << map.tilesets.size() << "\n";
    for (size_t i = 0; i < map.tilesets.size(); ++i)
        out << "  " << i << ": image " << Quoted(map.tilesets[i].texture_path) << ", info "
            << Quoted(map.tilesets[i].info_path) << "\n";

    out << "regions: " << map.regions.size() << "\n";
    for (const Map_Region& r : map.regions) {
        out << "  " << r.kind << " " << Quoted(r.name);
        // One filled target is enough to print both, so a half-filled pair shows up.
        if (!r.target_map.empty() || !r.target_region.empty())
            out << " -> " << Quoted(r.target_map) << " region " << Quoted(r.target_region);
        out << ", corners";
        for (const auto& [x, y] : r.points)
            out << " (" << x << ", " << y << ")";
        out << ", arrival (" << r.arrival_x << ", " << r.arrival_y << ")\n";
    }

    out << "NPCs: " << map.npcs.size() << "\n";
    for (const Npc_Record& n : map.npcs)
        out << "  " << Quoted(n.script) << " at (" << n.x << ", " << n.y << ")\n";

    out << "scenery: " << map.scenery.size() << "\n";
    for (const Scenery_Record& s : map.scenery) {
        out << "  " << Quoted(s.image_path) << " at (" << s.x << ", " << s.y << "), " << s.width << " x " << s.height
            << ", depth offset " << s.depth_offset;
        // Printed only when one of them is not zero, which keeps ordinary records short.
        if (s.reserved_1 || s.reserved_2)
            out << ", reserved " << s.reserved_1 << " " << s.reserved_2;
        out << "\n";
    }

    out << "solid cells (#):\n";
    for (const auto& row : map.grid) {
        out << "  ";
        for (const Tile& tile : row)
            out << ((tile.flags & TILE_SOLID) ? '#' : '.');
        out << "\n";
    }

    out << "tiles (row, column: flags; level tileset/cell column,row ...):\n";
    for (size_t row = 0; row < map.grid.size(); ++row) {
        for (size_t column = 0; column < map.grid[row].size(); ++column) {
            const Tile& tile = map.grid[row][column];
            out << "  " << row << ", " << column << ": " << tile.flags << ";";
            for (const Tile_Layer& l : tile.layers) {
                out << " " << l.level << " " << l.tileset_index << "/";
                // Cell coordinates when the picture is one whole cell of a tileset, else fractions.
                const float columns = l.tex_width > 0 ? 1.0f / l.tex_width : 0;
                const float rows = l.tex_height > 0 ? 1.0f / l.tex_height : 0;
                out << l.tex_left * columns << "," << l.tex_top * rows;
                // A tex_width of 0.125 gives 8 columns, so a tex_left of 0.25 prints as cell
                // column 2. A tex_width of 0.3 gives 3.33, not a whole number, and the four raw
                // values follow in brackets.
                if (columns != float(int(columns)) || rows != float(int(rows)))
                    out << "[" << l.tex_left << " " << l.tex_top << " " << l.tex_width << " " << l.tex_height << "]";
            }
            out << "\n";
        }
    }
    return out.str();
}
