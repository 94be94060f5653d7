#pragma once
// Flying_Shot: a bullet or a rocket as the server flies it: the weapon table's sizes, speeds and
// ranges, tested against the walls and the other players' rectangles with the shared projectile
// sweep. Nothing is drawn; what a hit does is the Shared_World's to decide. Whatever velocity it
// was given, a shot ends once it has flown as long as its range takes at its weapon's speed (a
// bullet 1 s, a rocket 22.2 s), so that none hangs in the air for ever.
#include "game/weapon_rules.h"
#include "world/projectile.h"

#include <cstdint>

class Flying_Shot final : public Projectile {
public:
    // A projectile of the weapon from (x, y) with velocity (vx, vy), in the collision world of its map.
    Flying_Shot(Weapon_Kind kind, float x, float y, float vx, float vy, uint8_t map_id, uint8_t shooter_id,
                Collision_World& world);

    bool Update() override { return !done; }
    void Draw() override {}
    void Hit_Wall() override {}
    void Hit_Character() override {}

    // Flies ms milliseconds in 10 ms steps; true when the flight ended: at a wall, on a character
    // (hit is set), past its range or past its time.
    bool Fly(int ms);
    bool Past_Range() const;
    // The longest a shot of that kind flies.
    static int Longest_Flight_Ms(Weapon_Kind kind);

    const Weapon_Kind kind;
    const uint8_t map_id;
    const uint8_t shooter_id;
    bool done = false;
    int flown_ms = 0;
    uint32_t fired_at = 0; // server clock
};
