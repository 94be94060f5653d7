#include "server/world/sight_area.h"

#include "game/character_rules.h"
#include "game/weapon_rules.h"

#include <algorithm>
#include <cmath>

namespace {

// The flight is looked at every this many pixels; the view is grown by at least as much, and by
// the largest shot, so that no shot slips between two looks.
constexpr float SHOT_LOOK_STEP = 16;
const float SHOT_MARGIN = SHOT_LOOK_STEP + ROCKET_SHOT.width;

Sight_Box Grown(const Sight_Box& box, float margin)
{
    return {box.left - margin, box.top - margin, box.right + margin, box.bottom + margin};
}

} // namespace

Sight_Box View_Around(float x, float y, int map_width, int map_height, float margin)
{
    const Camera_Corner corner = Camera_Following(x, y, map_width, map_height);
    return Grown({float(corner.x), float(corner.y), float(corner.x + VIEW_WIDTH), float(corner.y + VIEW_HEIGHT)},
                 margin);
}

Sight_Box Aimable_Area(int map_width, int map_height)
{
    // The camera moves one way with its player: the views at the map's two far corners bound all.
    const Sight_Box first = View_Around(0, 0, map_width, map_height, 0);
    const Sight_Box last = View_Around(float(map_width), float(map_height), map_width, map_height, 0);
    return {std::min(first.left, last.left), std::min(first.top, last.top), std::max(first.right, last.right),
            std::max(first.bottom, last.bottom)};
}

bool Shot_May_Show(const Sight_Box& view, float x, float y, float vx, float vy, float length, int map_width,
                   int map_height)
{
    const float speed = std::sqrt(vx * vx + vy * vy);
    if (!(speed > 0) || !std::isfinite(speed))
        return false;
    const float dx = vx / speed, dy = vy / speed;
    // While the shot flies s pixels, its watcher walks s * WALK_SPEED / speed.
    const float walk_per_pixel = WALK_SPEED / speed;
    const float end_x = x + dx * length, end_y = y + dy * length;
    const Sight_Box widest = Grown(view, SHOT_MARGIN + walk_per_pixel * length);
    if (std::max(x, end_x) < widest.left || std::min(x, end_x) > widest.right || std::max(y, end_y) < widest.top ||
        std::min(y, end_y) > widest.bottom)
        return false;
    const Sight_Box map{0, 0, float(map_width), float(map_height)};
    for (float s = 0; s <= length + SHOT_LOOK_STEP; s += SHOT_LOOK_STEP) {
        const float along = std::min(s, length);
        const float px = x + dx * along, py = y + dy * along;
        if (!Inside(Grown(map, SHOT_MARGIN), px, py))
            return false; // the shot ends where it leaves the map
        if (Inside(Grown(view, SHOT_MARGIN + walk_per_pixel * along), px, py))
            return true;
        if (along >= length)
            break;
    }
    return false;
}
