#pragma once
// Flying_Shot: a bullet or a rocket as the server flies it: the weapon table's sizes, speeds and
// ranges, tested against the walls and the other players' rectangles with the shared projectile
// sweep. Nothing is drawn; what a hit does is the Shared_World's to decide.
#include "rules/weapon_rules.h"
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

    bool Past_Range() const;

    const Weapon_Kind kind;
    const uint8_t map_id;
    const uint8_t shooter_id;
    bool done = false;
};
