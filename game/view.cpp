#include "game/view.h"

#include "game/character_rules.h"

namespace {
// The camera offset that puts a character in the middle of the view (391 and 232).
constexpr int CENTRE_OFFSET_X = VIEW_WIDTH / 2 - int(CHARACTER_WIDTH) / 2;
constexpr int CENTRE_OFFSET_Y = VIEW_HEIGHT / 2 - int(CHARACTER_HEIGHT) / 2;

// On an axis where the map is smaller than the view the corner stays 0: held at the map's far
// edge instead, the room would jump by the difference as the character crosses its middle.
int Held_Inside(int corner, int view, int map)
{
    if (corner < 0 || map < view)
        return 0;
    if (corner + view > map)
        return map - view;
    return corner;
}
} // namespace

Camera_Corner Camera_Centred_On(float x, float y)
{
    return {static_cast<int>(x) - CENTRE_OFFSET_X, static_cast<int>(y) - CENTRE_OFFSET_Y};
}

Camera_Corner Camera_Following(float x, float y, int map_width, int map_height)
{
    const Camera_Corner centred = Camera_Centred_On(x, y);
    return {Held_Inside(centred.x, VIEW_WIDTH, map_width), Held_Inside(centred.y, VIEW_HEIGHT, map_height)};
}
