// The buildings' tileset: floors, walls seen from above and from the front, the way out, and
// furniture on transparent cells (laid over a floor on a higher level).
#include "tools/art/palette.h"
#include "tools/art/tile_painting.h"

using namespace Palette;

namespace {

// Paints the cells of the building tileset, each with a small function that draws straight onto
// the canvas it is given. Interior_Cells ties the painters to names and flags, and whoever takes
// that list runs them. Shapes go down back to front, so a later call covers an earlier one and the
// order of lines within a painter matters. Floors and walls fill the whole cell with opaque
// colour, while the furniture from Table on leaves the pixels around its shape as they were. Grain
// and book sizes come from fixed seeds, so a repeated run draws the same picture.
constexpr Colour WALLPAPER{92, 112, 96, 255};
constexpr Colour WALLPAPER_DARK{70, 88, 74, 255};
constexpr Colour WALL_TOP{62, 44, 32, 255};
constexpr Colour CARPET{142, 46, 50, 255};
constexpr Colour LINEN{226, 222, 208, 255};
constexpr Colour BLANKET{62, 88, 150, 255};

void Floor(Canvas& c, uint32_t seed)
{
    c.Fill_Rect(0, 0, CELL, CELL, WOOD);
    for (int y = 0; y < CELL; y += 8) {
        c.Fill_Rect(0, y, CELL, 1, WOOD_DARK);
        // Shifts the plank joint from row to row and keeps it between x 4 and 27, off the cell's
        // sides. With seed 1 the four rows get joints at 11, 19, 27 and 11; seed 2 gives 18, 26,
        // 10 and 18.
        const int joint = int((seed * 7 + uint32_t(y)) % 24) + 4;
        c.Fill_Rect(joint, y, 1, 8, WOOD_DARK);
    }
    c.Add_Noise(0, 0, CELL, CELL, 9, seed);
}

void Stone_Floor(Canvas& c)
{
    // The dark base is left showing as mortar. Slabs at 1 to 14 and 17 to 30 leave two pixels
    // between them and one at each border, so two neighbouring cells also make a two-pixel joint.
    c.Fill_Rect(0, 0, CELL, CELL, STONE_DARK);
    c.Fill_Rect(1, 1, 14, 14, STONE);
    c.Fill_Rect(17, 1, 14, 14, Shade(STONE, 0.93f));
    c.Fill_Rect(1, 17, 14, 14, Shade(STONE, 0.96f));
    c.Fill_Rect(17, 17, 14, 14, STONE);
    c.Add_Noise(0, 0, CELL, CELL, 8, 201);
}

void Carpet(Canvas& c, bool border)
{
    c.Fill_Rect(0, 0, CELL, CELL, CARPET);
    if (border) {
        c.Outline_Rect(2, 2, 28, 28, TRIM, 2);
        c.Fill_Polygon({{16, 8}, {24, 16}, {16, 24}, {8, 16}}, TRIM_DARK);
    } else {
        c.Fill_Ellipse(16, 16, 5, 5, Shade(CARPET, 0.8f));
    }
    // Separate seeds keep the two carpets from showing the same grain when they lie side by side.
    c.Add_Noise(0, 0, CELL, CELL, 6, border ? 211 : 212);
}

void Way_Out(Canvas& c)
{
    // The boards must come first, since Floor fills the whole cell and would cover the mat.
    Floor(c, 221);
    c.Fill_Round_Rect(3, 6, 26, 20, 3, Rgb(150, 120, 60));
    c.Outline_Rect(5, 8, 22, 16, Rgb(112, 86, 40), 1);
    c.Fill_Polygon({{16, 23}, {10, 15}, {22, 15}}, TRIM_LIGHT); // arrow: out through the south
}

void Back_Wall(Canvas& c)
{
    c.Fill_Rect(0, 0, CELL, CELL, WALLPAPER);
    for (int x = 4; x < CELL; x += 8)
        c.Fill_Rect(x, 0, 2, 20, WALLPAPER_DARK);
    // The wood panelling takes over at row 20, exactly where the wallpaper stripes stop.
    c.Fill_Rect(0, 20, CELL, 12, WOOD);
    c.Fill_Rect(0, 20, CELL, 2, WOOD_DARK);
    c.Fill_Rect(0, 30, CELL, 2, WOOD_DARK);
    c.Add_Noise(0, 0, CELL, CELL, 5, 231);
}

void Back_Window(Canvas& c)
{
    // Starts from the finished wall so that stripes and panelling line up with plain wall cells
    // beside it. The window comes after the wall's noise, which leaves the glass an even colour.
    Back_Wall(c);
    c.Fill_Rect(8, 3, 16, 14, WOOD_DARK);
    c.Fill_Rect(10, 5, 12, 10, Rgb(150, 196, 224));
    c.Fill_Rect(15, 5, 2, 10, WOOD_DARK);
}

void Bookshelf(Canvas& c)
{
    c.Fill_Rect(0, 0, CELL, CELL, WOOD_DARK);
    const Colour books[] = {Rgb(150, 50, 44), Rgb(52, 84, 140), Rgb(70, 120, 60), Rgb(180, 150, 70), Rgb(100, 60, 110)};
    // One generator serves all three shelves, so an extra draw anywhere in the loops changes each
    // book after it.
    Art_Random r(241);
    for (int shelf = 0; shelf < 3; ++shelf) {
        const int y = 2 + shelf * 10;
        for (int x = 2; x < 30;) {
            const int w = r.Range(2, 4), h = r.Range(6, 8);
            // Books are placed by their foot: on the first shelf, y is 2 and a book 6 high covers
            // rows 4 to 9, resting on the board at row 10.
            c.Fill_Rect(x, y + 8 - h, w, h, books[r.Range(0, 4)]);
            // Moves on by the book's width, now and then leaving a one-pixel gap through which the
            // dark back shows.
            x += w + (r.Range(0, 5) == 0 ? 1 : 0);
        }
        c.Fill_Rect(0, y + 8, CELL, 2, WOOD);
    }
}

// The top of a wall seen from above: which sides have the lighter edge where the room begins.
void Wall_Top(Canvas& c, bool south, bool west, bool east)
{
    c.Fill_Rect(0, 0, CELL, CELL, WALL_TOP);
    // Noise goes on before the edges, so the light strips stay plain. Interior_Cells adds the
    // north strip itself with the same 1.1 shade, and the two need to change together.
    c.Add_Noise(0, 0, CELL, CELL, 6, 251);
    const Colour edge = Shade(WOOD, 1.1f);
    if (south)
        c.Fill_Rect(0, 28, CELL, 4, edge);
    if (west)
        c.Fill_Rect(0, 0, 4, CELL, edge);
    if (east)
        c.Fill_Rect(28, 0, 4, CELL, edge);
}

void Fireplace(Canvas& c)
{
    c.Fill_Rect(0, 0, CELL, CELL, STONE_DARK);
    c.Fill_Rect(2, 2, 28, 28, STONE);
    c.Fill_Round_Rect(7, 12, 18, 18, 6, OUTLINE);
    // The fire is layered inside the dark opening, a wide orange flame first and then its small
    // bright core.
    c.Fill_Ellipse(16, 25, 6, 5, FLAME);
    c.Fill_Ellipse(16, 26, 3, 3, BULLET);
    c.Add_Noise(0, 0, CELL, CELL, 8, 261);
}

void Table(Canvas& c)
{
    c.Fill_Ellipse(16, 28, 13, 3, SHADOW);
    // The legs start at row 20, two rows above the lower edge of the table top, which is painted
    // over them and hides the join.
    c.Fill_Rect(4, 20, 3, 8, WOOD_DARK);
    c.Fill_Rect(25, 20, 3, 8, WOOD_DARK);
    c.Fill_Round_Rect(1, 6, 30, 16, 2, WOOD);
    c.Fill_Rect(1, 19, 30, 3, WOOD_DARK);
    c.Fill_Ellipse(12, 12, 3, 2, LINEN); // a cup and a plate
    c.Fill_Ellipse(21, 13, 4, 2.5f, Rgb(200, 200, 210));
}

void Chair(Canvas& c)
{
    c.Fill_Rect(9, 4, 14, 10, WOOD_DARK);
    c.Fill_Rect(9, 14, 14, 8, WOOD);
    c.Fill_Rect(9, 22, 2, 7, WOOD_DARK);
    c.Fill_Rect(21, 22, 2, 7, WOOD_DARK);
}

void Bed(Canvas& c, bool head)
{
    c.Fill_Rect(2, 0, 28, CELL, WOOD_DARK);
    // The head's blanket covers rows 4 to 31 and the foot's rows 0 to 27. With bed_head placed
    // above bed_foot the blanket runs on unbroken, and the foot's last four rows stay dark as the
    // footboard.
    c.Fill_Rect(4, head ? 4 : 0, 24, head ? 28 : 28, BLANKET);
    if (head) {
        c.Fill_Rect(2, 0, 28, 4, WOOD);
        c.Fill_Round_Rect(6, 6, 20, 9, 3, LINEN);
        c.Fill_Rect(4, 18, 24, 3, LINEN);
    }
    // Limited to x 4 to 27, inside the frame's 2 to 29, so the noise never touches the transparent
    // columns at the sides.
    c.Add_Noise(4, 0, 24, CELL, 6, head ? 271 : 272);
}

void Counter(Canvas& c, int part) // 0 left end, 1 middle, 2 right end
{
    // Body and top span the full width, so any number of middle parts can stand between the two
    // ends without a seam. Only the ends get a darker side strip.
    c.Fill_Rect(0, 8, CELL, 22, WOOD_DARK);
    c.Fill_Rect(0, 4, CELL, 8, WOOD);
    if (part == 0)
        c.Fill_Rect(0, 4, 3, 26, Shade(WOOD_DARK, 0.8f));
    if (part == 2)
        c.Fill_Rect(29, 4, 3, 26, Shade(WOOD_DARK, 0.8f));
    // Drawn last, unlike the other shadows: it darkens the two lowest rows of the body and adds
    // one row beneath it.
    c.Fill_Rect(0, 28, CELL, 3, SHADOW);
}

void Barrel(Canvas& c)
{
    c.Fill_Ellipse(16, 28, 11, 3, SHADOW);
    c.Fill_Round_Rect(6, 4, 20, 24, 6, WOOD);
    c.Fill_Rect(6, 9, 20, 2, METAL_DARK);
    c.Fill_Rect(6, 21, 20, 2, METAL_DARK);
    // The lid comes after the body so that its ellipse hides the rounded top corners' middle.
    c.Fill_Ellipse(16, 6, 9, 3, WOOD_DARK);
}

void Crate(Canvas& c)
{
    // The shadow sits one pixel further right than the crate, and its first row vanishes under the
    // crate's last.
    c.Fill_Rect(4, 26, 26, 4, SHADOW);
    c.Fill_Rect(3, 5, 26, 22, WOOD);
    c.Outline_Rect(3, 5, 26, 22, WOOD_DARK, 2);
    c.Draw_Line(4, 6, 28, 26, 2.0f, WOOD_DARK);
}

void Plant(Canvas& c)
{
    c.Fill_Ellipse(16, 28, 8, 2.5f, SHADOW);
    c.Fill_Polygon({{10, 18}, {22, 18}, {20, 28}, {12, 28}}, Rgb(170, 90, 60));
    c.Fill_Ellipse(16, 12, 9, 8, Rgb(58, 112, 48));
    c.Fill_Ellipse(12, 9, 4, 4, Rgb(96, 152, 70));
}

void Chest(Canvas& c)
{
    c.Fill_Rect(3, 26, 27, 4, SHADOW);
    c.Fill_Round_Rect(3, 8, 26, 19, 3, WOOD);
    c.Fill_Rect(3, 14, 26, 2, TRIM_DARK);
    c.Fill_Rect(14, 13, 4, 5, TRIM_LIGHT);
}

} // namespace

std::vector<Tile_Cell> Interior_Cells()
{
    // Painters that need more than a canvas are wrapped in lambdas that fix the extra arguments.
    // The flag is false for the floors, carpets, way_out and chair, and true for everything else.
    // The vector keeps this order, so an entry put in the middle shifts the index of those after
    // it: bed_head is at 18 now.
    return {
        {"floor", false, [](Canvas& c) { Floor(c, 1); }},
        {"floor_worn", false, [](Canvas& c) { Floor(c, 2); c.Fill_Rect(0, 0, CELL, CELL, With_Alpha(OUTLINE, 30)); }},
        {"stone_floor", false, Stone_Floor},
        {"carpet", false, [](Canvas& c) { Carpet(c, true); }},
        {"carpet_plain", false, [](Canvas& c) { Carpet(c, false); }},
        {"way_out", false, Way_Out},
        {"darkness", true, [](Canvas& c) { c.Fill_Rect(0, 0, CELL, CELL, OUTLINE); }},
        {"fireplace", true, Fireplace},

        {"back_wall", true, Back_Wall},
        {"back_window", true, Back_Window},
        {"bookshelf", true, Bookshelf},
        {"wall_top", true, [](Canvas& c) { Wall_Top(c, false, false, false); }},
        {"wall_top_south", true, [](Canvas& c) { Wall_Top(c, true, false, false); }},
        {"wall_top_west", true, [](Canvas& c) { Wall_Top(c, false, true, false); }},
        {"wall_top_east", true, [](Canvas& c) { Wall_Top(c, false, false, true); }},
        {"wall_top_north", true, [](Canvas& c) { Wall_Top(c, false, false, false); c.Fill_Rect(0, 0, CELL, 4, Shade(WOOD, 1.1f)); }},

        {"table", true, Table},
        {"chair", false, Chair},
        {"bed_head", true, [](Canvas& c) { Bed(c, true); }},
        {"bed_foot", true, [](Canvas& c) { Bed(c, false); }},
        {"counter_left", true, [](Canvas& c) { Counter(c, 0); }},
        {"counter", true, [](Canvas& c) { Counter(c, 1); }},
        {"counter_right", true, [](Canvas& c) { Counter(c, 2); }},
        {"barrel", true, Barrel},

        {"crate", true, Crate},
        {"plant", true, Plant},
        {"chest", true, Chest},
    };
}
