#pragma once
// Flying_Shot: a bullet or a rocket as the server flies it: a Shot with its weapon's rectangle and
// range, flown by the game's sweep against the walls and the other players' bodies of the
// collision world it is handed. What a hit does is the Shared_World's to decide. Whatever velocity
// it was given, a shot ends once it has flown as long as its range takes at its weapon's speed (a
// bullet 1 s, a rocket 22.2 s), so that none hangs in the air for ever.
#include "game/shot.h"
#include "game/weapon_rules.h"

#include <cstdint>

struct Collision_World;

struct Flying_Shot final : Shot {
    // A projectile of the weapon where the shot's pattern starts it, on the map (Body::map_id).
    Flying_Shot(Weapon_Kind kind, const Shot_Start& start, uint8_t map_id, uint8_t shooter_id);

    // Flies ms milliseconds in 10 ms steps in the world of its map; true when the flight ended:
    // at a wall, on a character (hit is set), past its range or past its time.
    bool Fly(const Collision_World& world, int ms);
    // The longest a shot of that kind flies.
    static int Longest_Flight_Ms(Weapon_Kind kind);

    const Weapon_Kind kind;
    const uint8_t shooter_id;
    bool done = false;
    int flown_ms = 0;
    uint32_t fired_at = 0; // server clock
};
