// The desktop's icon of the game (icons/zorva.png, 64 x 64): the title's brass medallion with
// the dusk sky inside and the initial on it, readable down to the 16-pixel menus.
#include "tools/art/art_output.h"
#include "tools/art/canvas.h"
#include "tools/art/palette.h"
#include "tools/art/paintings.h"
#include "tools/art/text_painter.h"

using namespace Palette;

void Paint_Icon(const Art_Output& output)
{
    constexpr int SIZE = 64;
    constexpr float CENTRE = SIZE / 2.0f;
    Canvas c(SIZE, SIZE);
    c.Fill_Ellipse(CENTRE + 1, CENTRE + 1.5f, 30, 30, SHADOW);
    c.Fill_Ellipse(CENTRE, CENTRE, 30, 30, TRIM_DARK);
    c.Fill_Ellipse(CENTRE, CENTRE, 28.5f, 28.5f, TRIM);
    c.Fill_Ellipse(CENTRE, CENTRE, 25, 25, TRIM_DARK);

    Canvas sky(SIZE, SIZE);
    sky.Vertical_Gradient(0, 0, SIZE, SIZE, Colour{26, 30, 70, 255}, Colour{196, 98, 70, 255});
    Canvas inside(SIZE, SIZE);
    inside.Fill_Ellipse(CENTRE, CENTRE, 24, 24, Colour{255, 255, 255, 255});
    c.Draw_Masked(sky, inside);

    const Text_Painter initial(Fonts::SERIF_BOLD, 36);
    initial.Draw_Centred(c, 1, 2, SIZE, SIZE, "Z", Colour{0, 0, 0, 200});
    initial.Draw_Centred(c, 0, 0, SIZE, SIZE, "Z", TRIM_LIGHT);
    output.Save_Png("icons/zorva.png", c);
}
