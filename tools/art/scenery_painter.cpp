// The scenery pictures (images/scenery/): trees, a lamp post and a fountain that characters walk
// behind and in front of, and scenery.tsx, the Tiled image collection map authors place them from.
#include "tools/art/art_output.h"
#include "tools/art/palette.h"
#include "tools/art/tile_painting.h"

#include <sstream>

using namespace Palette;

namespace {

// Code in this namespace finds this name before a palette colour of the same name, so adding
// LEAF_DARK to the palette would leave the trees unchanged.
constexpr Colour LEAF_DARK{38, 80, 36, 255};
constexpr Colour BARK{96, 64, 40, 255};

Canvas Tree()
{
    Canvas c(64, 96);
    c.Fill_Ellipse(32, 90, 20, 5, SHADOW);
    c.Fill_Polygon({{27, 90}, {37, 90}, {35, 52}, {29, 52}}, BARK);
    c.Fill_Rect(33, 56, 2, 32, Shade(BARK, 0.7f));
    c.Fill_Ellipse(32, 38, 30, 30, LEAF_DARK);
    // Smaller and shifted up, this leaves 9 rows of the dark crown showing at the bottom but only
    // 1 at the top, as if lit from above.
    c.Fill_Ellipse(30, 34, 26, 25, LEAF);
    c.Fill_Ellipse(22, 26, 13, 12, LEAF_LIGHT);
    c.Fill_Ellipse(40, 22, 9, 8, Mix(LEAF, LEAF_LIGHT, 0.6f));
    c.Add_Noise(0, 0, 64, 70, 16, 301);
    return c;
}

Canvas Pine()
{
    Canvas c(48, 96);
    c.Fill_Ellipse(24, 91, 14, 4, SHADOW);
    c.Fill_Rect(21, 74, 6, 17, BARK);
    // Each tier is 30 pixels tall but starts 16 below the last, so it covers the lower 14 rows of
    // the one above. The last has top 52 and half 22, spanning x 2 to 46 of the 48-pixel canvas.
    for (int tier = 0; tier < 4; ++tier) {
        const float top = 4 + float(tier) * 16, half = 10 + float(tier) * 4;
        c.Fill_Polygon({{24, top}, {24 + half, top + 30}, {24 - half, top + 30}}, tier % 2 ? LEAF_DARK : Shade(LEAF_DARK, 1.15f));
    }
    c.Add_Noise(0, 0, 48, 80, 12, 311);
    return c;
}

Canvas Lamp()
{
    Canvas c(16, 64);
    c.Fill_Ellipse(8, 61, 6, 2, SHADOW);
    c.Fill_Rect(6, 14, 4, 47, METAL_DARK);
    c.Fill_Rect(4, 58, 8, 3, METAL_DARK);
    // Painted before the housing so that it shines from behind; radius 8 around x 8 just reaches
    // both canvas edges.
    c.Fill_Glow(8, 8, 8, With_Alpha(BULLET, 200));
    c.Fill_Round_Rect(3, 3, 10, 11, 2, METAL_DARK);
    c.Fill_Rect(5, 5, 6, 7, BULLET);
    return c;
}

Canvas Fountain()
{
    Canvas c(96, 80);
    c.Fill_Ellipse(48, 60, 46, 18, STONE_DARK);
    // Both ellipses top out at y 42, but this one ends at 74 and the dark one at 78, which leaves
    // a rim 4 pixels thick in front.
    c.Fill_Ellipse(48, 58, 44, 16, STONE);
    c.Fill_Ellipse(48, 58, 38, 12, WATER);
    c.Draw_Line(30, 58, 42, 58, 1.0f, WATER_LIGHT);
    c.Draw_Line(54, 62, 66, 62, 1.0f, WATER_LIGHT);
    c.Fill_Rect(43, 22, 10, 36, STONE);
    c.Fill_Rect(50, 22, 3, 36, STONE_DARK);
    c.Fill_Ellipse(48, 22, 14, 5, STONE);
    c.Fill_Ellipse(48, 21, 11, 3.5f, WATER);
    c.Fill_Glow(48, 12, 10, With_Alpha(WATER_LIGHT, 220));
    c.Draw_Line(48, 4, 48, 20, 2.0f, With_Alpha(WATER_LIGHT, 200));
    // Starts at row 40, so the spray and upper bowl stay smooth.
    c.Add_Noise(0, 40, 96, 40, 8, 321);
    return c;
}

struct Picture {
    const char* name;
    Canvas canvas;
};

} // namespace

void Paint_Scenery(const Art_Output& output)
{
    // The order here sets the tile ids, tree 0 to fountain 3. Maps refer to tiles by id, so add
    // new pictures at the end. The 96 x 96 tile size below is the largest width and height among
    // these and must grow with a larger picture.
    const Picture pictures[] = {{"tree", Tree()}, {"pine", Pine()}, {"lamp", Lamp()}, {"fountain", Fountain()}};
    std::ostringstream tsx;
    tsx << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<tileset version=\"1.8\" tiledversion=\"1.8.2\" name=\"scenery\" tilewidth=\"96\" tileheight=\"96\""
        << " tilecount=\"" << std::size(pictures) << "\" columns=\"0\">\n"
        << " <grid orientation=\"orthogonal\" width=\"1\" height=\"1\"/>\n";
    int id = 0;
    for (const Picture& p : pictures) {
        output.Save_Png(std::string("images/scenery/") + p.name + ".png", p.canvas);
        tsx << " <tile id=\"" << id++ << "\" type=\"" << p.name << "\">\n"
            << "  <image width=\"" << p.canvas.Width() << "\" height=\"" << p.canvas.Height() << "\" source=\""
            << p.name << ".png\"/>\n"
            << " </tile>\n";
    }
    tsx << "</tileset>\n";
    output.Save_Text("images/scenery/scenery.tsx", tsx.str());
}
