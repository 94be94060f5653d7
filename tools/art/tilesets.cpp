// The map tilesets: data/tilesets/<name>.png (the cells, 8 to a row), <name>.txt (the game's info
// file: columns, rows, SOLID/NONSOLID per cell) and <name>.tsx (the same tileset for Tiled, solid
// cells marked with the property the map converter reads), all from one list of cells.
#include "tools/art/tilesets.h"

#include "tools/art/art_output.h"
#include "tools/art/canvas.h"
#include "tools/art/tile_painting.h"

#include <sstream>

namespace {
constexpr int SHEET_COLUMNS = 8;

// The three files come from the same cells in the same order. A cell's index is its tile id, and
// Tiled maps store ids, so inserting or reordering cells changes what existing maps show; adding
// at the end does not.
void Save_Tileset(const Art_Output& output, const std::string& name, const std::vector<Tile_Cell>& cells)
{
    // Rounds up: 17 cells take (17 + 7) / 8 = 3 rows.
    const int rows = int((cells.size() + SHEET_COLUMNS - 1) / SHEET_COLUMNS);
    Canvas sheet(SHEET_COLUMNS * CELL, rows * CELL);
    for (size_t i = 0; i < cells.size(); ++i) {
        Canvas cell(CELL, CELL);
        cells[i].paint(cell);
        // Cell 10 lands in column 2, row 1, at pixel (64, 32).
        sheet.Copy(cell, 0, 0, CELL, CELL, int(i % SHEET_COLUMNS) * CELL, int(i / SHEET_COLUMNS) * CELL);
    }
    output.Save_Png("tilesets/" + name + ".png", sheet);

    std::ostringstream info;
    info << SHEET_COLUMNS << " " << rows << "\n";
    // Runs over the whole sheet, so unused places in the last row are written as NONSOLID and the
    // grid has the size its first line gives. The size test comes first to keep the index in
    // range.
    for (int i = 0; i < SHEET_COLUMNS * rows; ++i) {
        const bool solid = size_t(i) < cells.size() && cells[size_t(i)].solid;
        info << (solid ? "SOLID" : "NONSOLID") << ((i + 1) % SHEET_COLUMNS ? " " : "\n");
    }
    output.Save_Text("tilesets/" + name + ".txt", info.str());

    std::ostringstream tsx;
    tsx << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<tileset version=\"1.8\" tiledversion=\"1.8.2\" name=\"" << name << "\" tilewidth=\"32\" tileheight=\"32\""
        << " tilecount=\"" << SHEET_COLUMNS * rows << "\" columns=\"" << SHEET_COLUMNS << "\">\n"
        << " <image source=\"" << name << ".png\" width=\"" << SHEET_COLUMNS * CELL << "\" height=\"" << rows * CELL
        << "\"/>\n";
    for (size_t i = 0; i < cells.size(); ++i) {
        // Unused places get no element here, though tilecount includes them.
        tsx << " <tile id=\"" << i << "\" type=\"" << cells[i].name << "\"";
        if (cells[i].solid)
            tsx << ">\n  <properties>\n   <property name=\"solid\" type=\"bool\" value=\"true\"/>\n  </properties>\n"
                << " </tile>\n";
        else
            tsx << "/>\n";
    }
    tsx << "</tileset>\n";
    output.Save_Text("tilesets/" + name + ".tsx", tsx.str());
}
}

void Paint_Tilesets(const Art_Output& output)
{
    Save_Tileset(output, "city", City_Cells());
    Save_Tileset(output, "interior", Interior_Cells());
    Paint_Scenery(output);
}
