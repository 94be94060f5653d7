#include "probe_way_back.h"

#include "server/common/world_maps.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>
#include <vector>

namespace {

constexpr int LEG_TILES = 8; // the farthest tile of the way one move aims at

using Cell = std::pair<int, int>; // column, row

Cell Feet_Cell(float x, float y, const Body& body)
{
    return {int(x + body.width * 0.5f) / TILE_SIZE, int(y + body.height - 1) / TILE_SIZE};
}

// The centre's target that stands the feet in the middle of the cell, and the corner it stands at.
Leg Leg_To(Cell cell)
{
    return {float(cell.first * TILE_SIZE + TILE_SIZE / 2), float(cell.second * TILE_SIZE + 6)};
}
std::pair<float, float> Corner_At(const Leg& leg, const Body& body)
{
    return {leg.target_x - body.width * 0.5f, leg.target_y - body.height * 0.5f};
}

// Every few pixels of the straight way clear of portals.
bool Clear_Of_Portals(const World_Map& map, const Body& body, float to_x, float to_y)
{
    const float length = std::hypot(to_x - body.x, to_y - body.y);
    const int samples = std::max(1, int(length / 4));
    for (int i = 0; i <= samples; ++i) {
        const float t = float(i) / float(samples);
        if (map.Portal_Under(body.x + t * (to_x - body.x), body.y + t * (to_y - body.y), body.width, body.height))
            return false;
    }
    return true;
}

// The cells from the body's to the goal's, both included; empty when none leads there.
std::vector<Cell> Way(const World_Map& map, const Body& body, Cell goal)
{
    const Cell start = Feet_Cell(body.x, body.y, body);
    auto inside = [&](Cell c) { return c.first >= 0 && c.second >= 0 && c.first < map.columns && c.second < map.rows; };
    if (!inside(start) || !inside(goal))
        return {};
    std::vector<int> from(size_t(map.columns) * size_t(map.rows), -1);
    auto index = [&](Cell c) { return size_t(c.second) * size_t(map.columns) + size_t(c.first); };
    std::deque<Cell> open{start};
    from[index(start)] = int(index(start));
    while (!open.empty() && from[index(goal)] < 0) {
        const Cell at = open.front();
        open.pop_front();
        for (const auto& [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const Cell next{at.first + dc, at.second + dr};
            if (!inside(next) || from[index(next)] >= 0 || (Tile_Flags(map.grid, next.first, next.second) & TILE_SOLID))
                continue;
            const auto [x, y] = Corner_At(Leg_To(next), body);
            if (next != goal && map.Portal_Under(x, y, body.width, body.height))
                continue;
            from[index(next)] = int(index(at));
            open.push_back(next);
        }
    }
    if (from[index(goal)] < 0)
        return {};
    std::vector<Cell> way{goal};
    while (way.back() != start) {
        const int before = from[index(way.back())];
        way.push_back({before % map.columns, before / map.columns});
    }
    std::reverse(way.begin(), way.end());
    return way;
}

} // namespace

std::optional<Leg> Next_Leg(const World_Map& map, const Body& body, float to_x, float to_y)
{
    const std::vector<Cell> way = Way(map, body, Feet_Cell(to_x, to_y, body));
    if (int(way.size()) <= NEAR_TILES + 1)
        return std::nullopt;
    // Not onto the other probe itself: it would bump.
    const int last = std::min(LEG_TILES, int(way.size()) - 1 - NEAR_TILES / 2);
    for (int i = last; i > 1; --i) {
        const Leg leg = Leg_To(way[size_t(i)]);
        const auto [x, y] = Corner_At(leg, body);
        if (map.Clear_Path(body.x, body.y, x, y, body.width, body.height) && Clear_Of_Portals(map, body, x, y))
            return leg;
    }
    return Leg_To(way[1]); // the next cell: a wall on the way stops the walk, and the next leg starts from there
}
