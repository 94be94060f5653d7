#pragma once
// The weapon table and the shots they fire, read alike by the client (which draws the shots), the
// server (which flies them and decides the hits) and the bot (which keeps to the intervals). A
// weapon's kind number is the one on the wire.
#include <cstddef>
#include <cstdint>
#include <vector>

enum class Weapon_Kind : uint8_t { Bullet_Gun = 0, Burst_Gun = 1, Rocket_Launcher = 2 };
constexpr size_t WEAPON_KINDS = 3;

// A shot in flight: its rectangle, its speed (pixels per second) and how far it flies (pixels).
struct Shot_Rule {
    float width, height;
    float speed;
    int32_t range;
};
// The bullet of both guns and the rocket (game/tuning.cpp).
extern const Shot_Rule BULLET_SHOT;
extern const Shot_Rule ROCKET_SHOT;

struct Weapon_Rule {
    int32_t damage;       // health a hit costs
    uint32_t interval_ms; // at most one shot of this weapon per interval
    const Shot_Rule* shot;
    int shots;            // projectiles of one shot, in a column along the line of fire
};
// By weapon kind (game/tuning.cpp).
extern const Weapon_Rule WEAPON_RULES[WEAPON_KINDS];

// Each projectile of a shot starts this many seconds of flight ahead of the one before (the burst's
// bullets 20 pixels apart).
constexpr float SHOT_SPACING_SECONDS = 0.02f;

// Where one projectile of a shot starts and its velocity; its rectangle and range are its weapon's
// shot rule's.
struct Shot_Start {
    float x, y;
    float vx, vy;
};

// The rule of a kind number from the wire; nullptr for a kind that does not exist.
const Weapon_Rule* Weapon_Rule_Of(uint8_t kind);
const Weapon_Rule& Weapon_Rule_Of(Weapon_Kind kind);

// The velocity of a shot from (from_x, from_y) toward the aim point at the given speed; false when
// the aim lies closer than SAME_POINT to the start (no direction). Values that are not numbers give
// velocities that are not numbers.
bool Aim_Shot(float speed, float from_x, float from_y, float aim_x, float aim_y, float& vx, float& vy);

// The projectiles a shot of the weapon makes from the spawn point toward the aim point: the
// weapon's count of them at its shot's speed, in a column along the line of fire, each
// SHOT_SPACING_SECONDS of flight ahead of the one before (the first on the spawn point). Empty
// when the aim has no direction (Aim_Shot).
std::vector<Shot_Start> Shot_Pattern(const Weapon_Rule& weapon, float spawn_x, float spawn_y, float aim_x, float aim_y);
