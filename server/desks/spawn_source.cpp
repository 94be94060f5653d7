/*
 * Cycles through a fixed list of places, wrapping to the first after the last.
 */
#include "server/desks/spawn_source.h"

std::optional<Character_Place> Fixed_Spawn_Source::New_Character_Place()
{
    if (places.empty())
        return std::nullopt;
    const Character_Place place = places[next];
    next = (next + 1) % places.size();
    return place;
}
