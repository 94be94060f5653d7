// The city's tileset: ground, water and its shores, walls, the houses' fronts with the five signed
// doors, fences, a bridge, and red and slate roofs (nine cells each: edges and middle).
#include "tools/art/palette.h"
#include "tools/art/text_painter.h"
#include "tools/art/tile_painting.h"

using namespace Palette;

namespace {

constexpr Colour PLASTER{222, 206, 170, 255};
constexpr Colour PLASTER_SHADE{188, 170, 134, 255};
constexpr Colour GLASS{120, 168, 200, 255};
constexpr Colour SAND{206, 184, 132, 255};
// Handed to Add_Roof as the tile and dark colours, in the same roles as ROOF and ROOF_DARK.
constexpr Colour SLATE{84, 96, 118, 255};
constexpr Colour SLATE_DARK{56, 64, 82, 255};

// The seed drives both the noise and the blades, so a seed always gives the same cell and another
// seed gives a visibly different patch. Callers that want variety pass their own number.
void Grass(Canvas& c, uint32_t seed)
{
    c.Fill_Rect(0, 0, CELL, CELL, GRASS);
    c.Add_Noise(0, 0, CELL, CELL, 10, seed);
    Art_Random r(seed);
    for (int i = 0; i < 9; ++i) {
        // A blade rises 3 pixels and leans by at most 1, so these ranges keep both its ends inside
        // the cell: y - 3 is at least 0 and x stays within 0 to 31.
        const float x = float(r.Range(1, 30)), y = float(r.Range(3, 30));
        c.Draw_Line(x, y, x + float(r.Range(-1, 1)), y - 3, 1.0f, GRASS_DARK);
    }
}

void Flowers(Canvas& c)
{
    Grass(c, 12);
    const Colour petals[] = {Rgb(236, 222, 92), Rgb(236, 236, 240), Rgb(214, 110, 160)};
    Art_Random r(77);
    for (int i = 0; i < 6; ++i) {
        const float x = float(r.Range(4, 27)), y = float(r.Range(4, 27));
        // Six flowers over three colours, two of each. Centres from 4 to 27 keep the petals clear
        // of the cell's edges.
        c.Fill_Ellipse(x, y, 1.6f, 1.6f, petals[i % 3]);
        c.Set(int(x), int(y), Rgb(240, 170, 60));
    }
}

void Dirt(Canvas& c)
{
    c.Fill_Rect(0, 0, CELL, CELL, DIRT);
    // The noise goes on before the pebbles, which therefore keep an even colour.
    c.Add_Noise(0, 0, CELL, CELL, 12, 31);
    Art_Random r(32);
    for (int i = 0; i < 5; ++i)
        c.Fill_Ellipse(float(r.Range(3, 28)), float(r.Range(3, 28)), 1.3f, 1.0f, Shade(DIRT, 0.75f));
}

void Cobbles(Canvas& c, uint32_t seed)
{
    // This fill is what shows between the stones as the dark joints.
    c.Fill_Rect(0, 0, CELL, CELL, STONE_DARK);
    Art_Random r(seed);
    for (int row = 0; row < 4; ++row) {
        // Odd rows move by half a stone. Column -1 then starts near -4 and fills the left edge
        // with half a stone, while column 3 is clipped at the right. In even rows column -1 falls
        // outside the canvas but still draws a random number, so skipping it would change the
        // shades of the stones after it.
        const int shift = (row % 2) ? 4 : 0;
        for (int col = -1; col < 4; ++col) {
            const float x = float(col * 8 + shift) + 0.5f, y = float(row * 8) + 0.5f;
            // Unit() is in [0, 1), so the brightness factor runs from 0.9 up to 1.1.
            const Colour stone = Shade(STONE, 0.9f + 0.2f * r.Unit());
            c.Fill_Round_Rect(x, y, 7, 7, 2, stone);
            c.Fill_Rect(int(x) + 1, int(y) + 1, 4, 1, Shade(stone, 1.15f));
        }
    }
    c.Add_Noise(0, 0, CELL, CELL, 6, seed + 1);
}

void Plaza(Canvas& c)
{
    c.Fill_Rect(0, 0, CELL, CELL, Shade(STONE, 0.8f));
    for (int i = 0; i < 4; ++i) {
        // i counts the slabs row by row: i = 2 is the lower left one. Slabs are 15 wide on a 16
        // pixel grid, which leaves pixels 15 and 31 as joints.
        const float x = float((i % 2) * 16) + 0.5f, y = float((i / 2) * 16) + 0.5f;
        c.Fill_Rect(int(x), int(y), 15, 15, Shade(SAND, 1.0f - 0.04f * float(i)));
    }
    c.Add_Noise(0, 0, CELL, CELL, 8, 41);
}

void Bush(Canvas& c)
{
    // No background is filled, so the corners stay transparent and the ground can show from a
    // layer below. The shadow comes first for the leaves to cover its upper part.
    c.Fill_Ellipse(16, 26, 14, 5, SHADOW);
    c.Fill_Ellipse(16, 17, 14, 12, LEAF);
    c.Fill_Ellipse(11, 13, 7, 6, LEAF_LIGHT);
    c.Fill_Ellipse(21, 15, 6, 5, Mix(LEAF, LEAF_LIGHT, 0.5f));
    c.Add_Noise(0, 0, CELL, CELL, 14, 51);
}

void Water(Canvas& c)
{
    c.Fill_Rect(0, 0, CELL, CELL, WATER);
    c.Add_Noise(0, 0, CELL, CELL, 6, 61);
    c.Draw_Line(3, 8, 11, 8, 1.0f, WATER_LIGHT);
    c.Draw_Line(18, 18, 28, 18, 1.0f, WATER_LIGHT);
    c.Draw_Line(6, 26, 13, 26, 1.0f, With_Alpha(WATER_LIGHT, 160));
}

// Water with a strip of grass and sand on one side: side 0 north, 1 south, 2 west, 3 east.
void Shore(Canvas& c, int side)
{
    // Water fills the whole cell first, then the pixels near the land side are replaced.
    Water(c);
    // Grass always covers a full cell, so it is painted on a canvas of its own and only the strip
    // is copied over. Each side has its own seed, 71 to 74.
    Canvas land(CELL, CELL);
    Grass(land, 71 + uint32_t(side));
    for (int a = 0; a < CELL; ++a) {
        for (int b = 0; b < CELL; ++b) {
            // depth into the cell from the land side
            const int depth = side == 0 ? b : side == 1 ? CELL - 1 - b : side == 2 ? a : CELL - 1 - a;
            // Position along the shoreline: x for north and south, y for west and east.
            const int along = (side < 2) ? a : b;
            // (along * 7) % 5 is 0 just when along is a multiple of 5, so the grass is 11 deep at
            // 0, 5, 10 and so on, and 10 elsewhere. Three pixels of sand follow: on a north shore,
            // column 1 has grass in rows 0 to 9 and sand in rows 10 to 12.
            const int edge = 10 + ((along * 7) % 5 == 0 ? 1 : 0);
            if (depth < edge)
                c.Set(a, b, land.Get(a, b));
            else if (depth < edge + 3)
                c.Set(a, b, SAND);
        }
    }
}

void City_Wall(Canvas& c)
{
    c.Fill_Rect(0, 0, CELL, CELL, STONE_DARK);
    for (int row = 0; row < 4; ++row) {
        // Odd rows are shifted by half a block. There column -1 covers -7 to 6 and column 1 covers
        // 25 to 38, two parts of the same block once cells stand side by side, and both get the
        // same tone because their columns differ by 2.
        const int shift = (row % 2) ? 8 : 0;
        for (int col = -1; col < 3; ++col)
            c.Fill_Rect(col * 16 + shift + 1, row * 8 + 1, 14, 6, Shade(STONE, 0.95f + 0.05f * float((row + col) % 2)));
    }
    c.Add_Noise(0, 0, CELL, CELL, 8, 81);
}

void Wall_Top(Canvas& c)
{
    c.Fill_Rect(0, 0, CELL, CELL, Shade(STONE, 1.1f));
    c.Fill_Rect(0, 0, CELL, 4, STONE_DARK);
    c.Fill_Rect(0, 28, CELL, 4, STONE_DARK);
    // Two slabs, each with 2 pixels of the lighter base on either side, so neighbouring cells
    // continue the same spacing.
    c.Fill_Rect(2, 6, 12, 20, Shade(STONE, 1.2f));
    c.Fill_Rect(18, 6, 12, 20, Shade(STONE, 1.2f));
    c.Add_Noise(0, 0, CELL, CELL, 8, 91);
}

void Hedge(Canvas& c)
{
    // Rows 0 to 3 stay transparent above the leaves. The shadow below overlaps the last two leaf
    // rows, 28 and 29, and darkens the hedge's foot.
    c.Fill_Rect(0, 4, CELL, 26, LEAF);
    c.Fill_Rect(0, 4, CELL, 5, LEAF_LIGHT);
    c.Fill_Rect(0, 28, CELL, 4, SHADOW);
    c.Add_Noise(0, 0, CELL, CELL, 20, 101);
}

// The common ground of the wall, window, door, corner and sign cells. Beam and footing lie at the
// same rows in all of them, so different cells join into one front; they are painted after the
// noise to stay even.
void Plaster(Canvas& c)
{
    c.Fill_Rect(0, 0, CELL, CELL, PLASTER);
    c.Add_Noise(0, 0, CELL, CELL, 6, 111);
    c.Fill_Rect(0, 0, CELL, 3, WOOD_DARK);  // beam under the eaves
    c.Fill_Rect(0, 29, CELL, 3, STONE_DARK); // footing
}

void House_Wall(Canvas& c)
{
    Plaster(c);
    // The two beams mirror each other about x = 16 and run from under the eaves beam to the
    // footing.
    c.Draw_Line(2, 3, 14, 28, 2.0f, WOOD_DARK); // half-timbering
    c.Draw_Line(30, 3, 18, 28, 2.0f, WOOD_DARK);
}

void Window(Canvas& c)
{
    Plaster(c);
    c.Fill_Rect(7, 7, 18, 16, WOOD_DARK);
    c.Fill_Rect(9, 9, 14, 12, GLASS);
    // The bars go on after the glass and split it into four panes; the highlight then sits inside
    // the upper left one.
    c.Fill_Rect(15, 9, 2, 12, WOOD_DARK);
    c.Fill_Rect(9, 14, 14, 2, WOOD_DARK);
    c.Fill_Rect(10, 10, 4, 3, Shade(GLASS, 1.3f));
    c.Fill_Rect(6, 23, 20, 2, WOOD); // sill
}

void Door(Canvas& c)
{
    Plaster(c);
    // Reaches to the bottom of the cell, over the plaster's footing, so the doorway is not closed
    // by a strip of stone.
    c.Fill_Rect(6, 4, 20, 28, WOOD_DARK);
    c.Fill_Rect(8, 6, 16, 26, WOOD);
    // Grooves at 11, 15, 19 and 23 cut the 16 pixel panel into four boards 3 pixels wide.
    for (int x = 11; x < 24; x += 4)
        c.Fill_Rect(x, 6, 1, 26, WOOD_DARK);
    c.Fill_Ellipse(21, 19, 1.5f, 1.5f, TRIM_LIGHT);
    c.Fill_Rect(6, 29, 20, 3, Shade(STONE, 1.1f)); // step
}

void Wall_Corner(Canvas& c, bool left)
{
    Plaster(c);
    // Five pixels wide on either side: columns 0 to 4 or 27 to 31.
    c.Fill_Rect(left ? 0 : 27, 0, 5, CELL, WOOD_DARK);
}

void Sign(Canvas& c, const std::string& letter)
{
    House_Wall(c);
    c.Fill_Rect(5, 4, 22, 2, WOOD_DARK); // bracket
    c.Fill_Round_Rect(7, 8, 18, 17, 2, TRIM_DARK);
    c.Fill_Round_Rect(8.5f, 9.5f, 15, 14, 1.5f, TRIM);
    // Built on the first sign and reused by the others, since they share one font and size.
    static const Text_Painter painter(Fonts::SERIF_BOLD, 13);
    painter.Draw_Centred(c, 8, 9, 16, 15, letter, OUTLINE);
}

void Fence(Canvas& c)
{
    // The ground is left transparent. The shadow is painted first because the posts reach down to
    // row 27 and must stand in front of it.
    c.Fill_Rect(0, 26, CELL, 3, SHADOW);
    c.Fill_Rect(0, 10, CELL, 3, WOOD);
    c.Fill_Rect(0, 19, CELL, 3, WOOD);
    // Darkens the lowest row of each 3 pixel rail as its underside; the posts then cover the
    // rails.
    c.Fill_Rect(0, 12, CELL, 1, WOOD_DARK);
    c.Fill_Rect(0, 21, CELL, 1, WOOD_DARK);
    c.Fill_Rect(4, 6, 4, 22, WOOD_DARK);
    c.Fill_Rect(24, 6, 4, 22, WOOD_DARK);
}

void Bridge(Canvas& c)
{
    c.Fill_Rect(0, 0, CELL, CELL, WOOD);
    // Planks are 8 wide with a seam on their first column. As 32 is a multiple of 8, the pattern
    // carries on unbroken into the next bridge cell.
    for (int x = 0; x < CELL; x += 8) {
        c.Fill_Rect(x, 0, 1, CELL, WOOD_DARK);
        c.Fill_Rect(x + 3, 4, 1, 1, OUTLINE);
        c.Fill_Rect(x + 3, 27, 1, 1, OUTLINE);
    }
    c.Add_Noise(0, 0, CELL, CELL, 10, 121);
}

// A roof cell: part 0..8 = top-left, top, top-right, left, middle, right, eave-left, eave, eave-right.
void Roof(Canvas& c, int part, Colour tile, Colour dark)
{
    // For example part 7 is row 2, column 1: the middle of the eave.
    const int row = part / 3, column = part % 3;
    const int top = row == 0 ? 12 : 0; // the ridge starts below the top of its cell
    c.Fill_Rect(0, top, CELL, CELL - top, tile);
    // Tile courses fall on rows 15, 21 and 27 in a ridge cell, and on 3, 9, 15, 21 and 27 in the
    // others, so the lower courses line up.
    for (int y = top + 3; y < CELL; y += 6) {
        c.Fill_Rect(0, y, CELL, 1, dark);
        const int shift = ((y / 6) % 2) ? 4 : 0;
        // Joints fill the 5 rows above a course line and shift by 4 in every other course. In the
        // first course of a ridge cell (y = 15, top = 12) they would begin at row 10, so the start
        // is held at top to keep the part above the ridge transparent.
        for (int x = shift; x < CELL; x += 8)
            c.Fill_Rect(x, y - 5 < top ? top : y - 5, 1, 5, Shade(dark, 1.1f));
    }
    c.Add_Noise(0, top, CELL, CELL - top, 8, 131 + uint32_t(part));
    if (row == 0) {
        c.Fill_Rect(0, top, CELL, 4, Shade(dark, 0.8f)); // ridge cap
        c.Fill_Rect(0, top, CELL, 1, Shade(tile, 1.3f));
    }
    if (row == 2)
        c.Fill_Rect(0, 27, CELL, 5, Shade(dark, 0.7f)); // eave and its shadow
    // The sides come last so that they run unbroken over the ridge cap and the eave at the
    // corners. The right side is darker than the left.
    if (column == 0)
        c.Fill_Rect(0, top, 4, CELL - top, Shade(dark, 0.75f));
    if (column == 2)
        c.Fill_Rect(28, top, 4, CELL - top, Shade(dark, 0.6f));
}

void Add_Roof(std::vector<Tile_Cell>& cells, const std::string& name, Colour tile, Colour dark)
{
    // In the order of Roof's part numbers; the two must change together.
    const char* parts[] = {"top_left", "top", "top_right", "left", "middle", "right", "eave_left", "eave", "eave_right"};
    for (int part = 0; part < 9; ++part)
        cells.push_back({name + "_" + parts[part], false, [=](Canvas& c) { Roof(c, part, tile, dark); }});
}

} // namespace

// Answers the cells as names, flags and painting functions; nothing is painted here. The order is
// fixed by the calls below: 24 listed cells, the signs at 24 to 28, three ground variants at 29 to
// 31, the red roof from 32 and the slate roof from 41, 50 in all.
std::vector<Tile_Cell> City_Cells()
{
    std::vector<Tile_Cell> cells = {
        {"grass", false, [](Canvas& c) { Grass(c, 1); }},
        {"grass_flowers", false, Flowers},
        {"grass_dark", false, [](Canvas& c) { Grass(c, 3); c.Fill_Rect(0, 0, CELL, CELL, With_Alpha(GRASS_DARK, 90)); }},
        {"dirt", false, Dirt},
        {"cobbles", false, [](Canvas& c) { Cobbles(c, 5); }},
        {"cobbles_worn", false, [](Canvas& c) { Cobbles(c, 6); c.Fill_Rect(0, 0, CELL, CELL, With_Alpha(DIRT, 60)); }},
        {"plaza", false, Plaza},
        {"bush", true, Bush},

        {"water", true, Water},
        {"shore_north", true, [](Canvas& c) { Shore(c, 0); }},
        {"shore_south", true, [](Canvas& c) { Shore(c, 1); }},
        {"shore_west", true, [](Canvas& c) { Shore(c, 2); }},
        {"shore_east", true, [](Canvas& c) { Shore(c, 3); }},
        {"city_wall", true, City_Wall},
        {"city_wall_top", true, Wall_Top},
        {"hedge", true, Hedge},

        {"house_wall", true, House_Wall},
        {"house_window", true, Window},
        {"house_door", false, Door},
        {"house_corner_left", true, [](Canvas& c) { Wall_Corner(c, true); }},
        {"house_corner_right", true, [](Canvas& c) { Wall_Corner(c, false); }},
        {"fence", true, Fence},
        {"bridge", false, Bridge},
        {"plaster", true, Plaster},
    };
    // The lambda copies the pointer, not the text. That is enough, as string literals last for the
    // whole program.
    for (const char* letter : {"A", "B", "C", "D", "E"})
        cells.push_back({std::string("house_sign_") + letter, true, [letter](Canvas& c) { Sign(c, letter); }});
    cells.push_back({"grass_tufts", false, [](Canvas& c) { Grass(c, 9); }});
    cells.push_back({"cobble_edge", false, [](Canvas& c) {
                         Cobbles(c, 7);
                         c.Fill_Rect(0, 0, CELL, 3, Shade(STONE, 1.2f));
                     }});
    cells.push_back({"dirt_grass", false, [](Canvas& c) {
                         Dirt(c);
                         // As with the shores, the grass needs its own canvas, because painting it
                         // straight onto c would hide the dirt.
                         Canvas g(CELL, CELL);
                         Grass(g, 15);
                         // (x * 5) % 4 equals x % 4, so the grass edge steps through depths 6, 7,
                         // 8 and 9 and repeats every 4 columns. Ten rows therefore cover the
                         // deepest tooth, and the pattern meets itself at the cell's sides.
                         for (int y = 0; y < 10; ++y)
                             for (int x = 0; x < CELL; ++x)
                                 if (y < 6 + (x * 5) % 4)
                                     c.Set(x, y, g.Get(x, y));
                     }});
    Add_Roof(cells, "roof", ROOF, ROOF_DARK);
    Add_Roof(cells, "slate", SLATE, SLATE_DARK);
    return cells;
}
