/*
 * Keeps a world's lists of borrowed pointers and answers tile queries, with an empty grid standing
 * in when there is no map.
 */
#include "game/collision_world.h"

#include <algorithm>

namespace {
template <typename T> void Take_Out(std::vector<T*>& list, const T& item)
{
    const auto it = std::find(list.begin(), list.end(), &item);
    // Erasing shifts later entries down, which keeps the joining order.
    if (it != list.end())
        list.erase(it);
}
} // namespace

int32_t Collision_World::Tile_Flags(int column, int row) const
{
    static const Tile_Grid no_map;
    return ::Tile_Flags(grid ? *grid : no_map, column, row);
}

void Join(std::vector<Body*>& bodies, Body& body)
{
    bodies.push_back(&body);
}

void Leave(std::vector<Body*>& bodies, const Body& body)
{
    Take_Out(bodies, body);
}

void Join(std::vector<Shot*>& shots, Shot& shot)
{
    shots.push_back(&shot);
}

void Leave(std::vector<Shot*>& shots, const Shot& shot)
{
    Take_Out(shots, shot);
}
