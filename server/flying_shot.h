#pragma once
// Flying_Shot: a bullet or a rocket as the server flies it: the client's sizes, speeds and ranges,
// tested against the walls and the other players' rectangles with the shared projectile sweep.
// Nothing is drawn; what a hit does is the Shared_World's to decide.
#include "world/projectile.h"

#include <cstdint>

enum class Shot_Kind : uint8_t { Bullet_Gun = 0, Burst_Gun = 1, Rocket_Launcher = 2 };

struct Weapon_Rules {
    uint32_t interval_ms;
    int damage;
};
// By kind number.
constexpr Weapon_Rules WEAPON_RULES[3] = {{900, 5}, {300, 4}, {1000, 40}};

// Pixels per second of a shot of this kind.
float Shot_Speed(Shot_Kind kind);

class Flying_Shot final : public Projectile {
public:
    // A bullet (bullet and burst guns) or a rocket from (x, y) with velocity (vx, vy).
    Flying_Shot(Shot_Kind kind, float x, float y, float vx, float vy, uint8_t map_id, uint8_t shooter_id);

    bool Update() override { return !done; }
    void Draw() override {}
    void Hit_Wall() override {}
    void Hit_Character() override {}

    bool Past_Range() const;

    const Shot_Kind kind;
    const uint8_t map_id;
    const uint8_t shooter_id;
    bool done = false;
};
