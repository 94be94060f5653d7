#include "server/common/flying_shot.h"

#include "game/collision.h"

Flying_Shot::Flying_Shot(Weapon_Kind kind, const Shot_Start& start, uint8_t map_id, uint8_t shooter_id)
    : kind(kind), shooter_id(shooter_id)
{
    this->map_id = map_id;
    Start_Flight(*this, *Weapon_Rule_Of(kind).shot, start.x, start.y);
    vx = start.vx;
    vy = start.vy;
}

bool Flying_Shot::Fly(const Collision_World& world, int ms)
{
    flown_ms += ms;
    if (Sweep_Projectile(world, *this, ms, vx, vy, map_id))
        return true;
    return Past_Range(*this) || flown_ms >= Longest_Flight_Ms(kind);
}

int Flying_Shot::Longest_Flight_Ms(Weapon_Kind kind)
{
    const Shot_Rule& shot = *Weapon_Rule_Of(kind).shot;
    // One step more, so that a shot at its weapon's speed ends by its range.
    return int(float(shot.range) * 1000 / shot.speed) + SWEEP_STEP_MS;
}
