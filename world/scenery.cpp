#include "world/scenery.h"

#include "graphics/texture.h"
#include "world/camera.h"

namespace {
bool Strictly_Between(float value, int low, int high)
{
    return float(low) < value && value < float(high);
}
}

bool Scenery::Is_In_View() const
{
    // An edge must be inside the view: a picture larger than the view on both axes, with every
    // edge outside it, is not drawn.
    return Strictly_Between(x + width, Camera_X, Camera_X + VIEW_WIDTH) ||
           Strictly_Between(x, Camera_X, Camera_X + VIEW_WIDTH) ||
           Strictly_Between(y + height, Camera_Y, Camera_Y + VIEW_HEIGHT) ||
           Strictly_Between(y, Camera_Y, Camera_Y + VIEW_HEIGHT);
}

void Scenery::Draw()
{
    if (Is_In_View())
        Draw_Texture(texture, x - float(Camera_X), y - float(Camera_Y), width, height);
}
