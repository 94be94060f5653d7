/*
 * Gives the painters one set of compile-time colours, each written as red, green, blue and alpha
 * from 0 to 255. The painters open the namespace with a using directive and pass the names
 * straight to Canvas calls, or through Shade, Mix or With_Alpha when they need a variant. A
 * changed value reaches the images only when the tool is rebuilt and run again.
 */
#pragma once
// The game's colours, shared by every image the art tool paints so the pieces look like one game:
// a dusk-blue interface with brass trim and green text, earthy characters, warm projectiles.
#include "tools/art/canvas.h"

namespace Palette {
// Interface
constexpr Colour PANEL_DARK{22, 28, 44, 255};
constexpr Colour PANEL{34, 44, 68, 255};
constexpr Colour PANEL_LIGHT{58, 74, 108, 255};
constexpr Colour TRIM{196, 160, 82, 255};
constexpr Colour TRIM_DARK{120, 92, 40, 255};
constexpr Colour TRIM_LIGHT{238, 212, 140, 255};
constexpr Colour TEXT_GREEN{51, 255, 51, 255};
constexpr Colour TEXT_LIGHT{236, 240, 248, 255};
constexpr Colour HOVER{70, 122, 86, 255};
constexpr Colour HOVER_LIGHT{112, 176, 122, 255};
// The one palette entry that is not opaque: at 140 of 255 what lies beneath shows through, so it
// is painted before the shape that casts it.
constexpr Colour SHADOW{0, 0, 0, 140};
constexpr Colour OUTLINE{16, 14, 20, 255};

// Characters
constexpr Colour SKIN{232, 186, 146, 255};
constexpr Colour SKIN_SHADE{192, 140, 104, 255};
constexpr Colour HAIR{84, 52, 30, 255};
constexpr Colour PLAYER_COAT{46, 96, 170, 255};
constexpr Colour PLAYER_COAT_SHADE{30, 64, 120, 255};
constexpr Colour TROUSERS{52, 52, 64, 255};
constexpr Colour BOOTS{60, 40, 28, 255};
constexpr Colour NPC_ROBE{132, 44, 48, 255};
constexpr Colour NPC_ROBE_SHADE{92, 28, 34, 255};
constexpr Colour NPC_HAIR{200, 200, 196, 255};

// World
constexpr Colour GRASS{86, 140, 62, 255};
constexpr Colour GRASS_DARK{62, 108, 46, 255};
constexpr Colour LEAF{58, 112, 48, 255};
constexpr Colour LEAF_LIGHT{96, 152, 70, 255};
constexpr Colour DIRT{150, 118, 78, 255};
constexpr Colour STONE{138, 136, 128, 255};
constexpr Colour STONE_DARK{96, 94, 90, 255};
constexpr Colour WOOD{128, 86, 50, 255};
constexpr Colour WOOD_DARK{90, 58, 34, 255};
constexpr Colour ROOF{158, 62, 46, 255};
constexpr Colour ROOF_DARK{112, 40, 30, 255};
constexpr Colour WATER{44, 104, 168, 255};
constexpr Colour WATER_LIGHT{92, 156, 212, 255};

// Projectiles and effects
constexpr Colour BULLET{255, 226, 120, 255};
constexpr Colour FLAME{255, 150, 40, 255};
constexpr Colour METAL{170, 176, 186, 255};
constexpr Colour METAL_DARK{96, 102, 114, 255};
// Also colours the rocket's fins, nose and band, so a change here shows there too.
constexpr Colour MARKER{255, 64, 48, 255};
}
