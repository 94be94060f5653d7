// The projectiles under images/bullets/: bullet.png (5 x 5), rocket.png (16 x 8, flying to the
// right: the game draws its glow behind it, at negative x) and particle.png, the white glow the
// game tints and adds onto the screen.
#include "tools/art/art_output.h"
#include "tools/art/canvas.h"
#include "tools/art/palette.h"
#include "tools/art/paintings.h"

using namespace Palette;

void Paint_Projectiles(const Art_Output& output)
{
    Canvas bullet(5, 5);
    bullet.Fill_Ellipse(2.5f, 2.5f, 2.5f, 2.5f, FLAME);
    bullet.Fill_Ellipse(2.5f, 2.5f, 1.6f, 1.6f, BULLET);
    bullet.Set(2, 2, Colour{255, 255, 240, 255});
    output.Save_Png("images/bullets/bullet.png", bullet);

    Canvas rocket(16, 8);
    rocket.Fill_Polygon({{0, 0.5f}, {4, 2.5f}, {4, 5.5f}, {0, 7.5f}}, MARKER);   // fins
    rocket.Fill_Round_Rect(2, 2, 10, 4, 1.5f, METAL);                            // body
    rocket.Fill_Rect(2, 5, 10, 1, METAL_DARK);
    rocket.Fill_Polygon({{11, 2}, {16, 4}, {11, 6}}, MARKER);                    // nose
    rocket.Fill_Rect(6, 2, 1, 4, MARKER);                                        // band
    rocket.Fill_Rect(0, 3, 2, 2, FLAME);                                         // exhaust
    output.Save_Png("images/bullets/rocket.png", rocket);

    Canvas particle(32, 32);
    particle.Fill_Glow(16, 16, 16, Colour{255, 255, 255, 255});
    output.Save_Png("images/bullets/particle.png", particle);
}
