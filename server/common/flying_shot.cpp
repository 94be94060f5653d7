#include "server/common/flying_shot.h"

#include "game/collision.h"

Flying_Shot::Flying_Shot(Weapon_Kind kind, float from_x, float from_y, float speed_x, float speed_y, uint8_t map_id,
                         uint8_t shooter_id, Collision_World& world)
    : Projectile(world), kind(kind), map_id(map_id), shooter_id(shooter_id)
{
    Start_Flight(*Weapon_Rule_Of(kind).shot, from_x, from_y);
    vx = speed_x;
    vy = speed_y;
}

bool Flying_Shot::Past_Range() const
{
    return ::Past_Range(*this);
}

bool Flying_Shot::Fly(int ms)
{
    flown_ms += ms;
    if (Sweep_Projectile(World(), *this, ms, vx, vy, map_id))
        return true;
    return Past_Range() || flown_ms >= Longest_Flight_Ms(kind);
}

int Flying_Shot::Longest_Flight_Ms(Weapon_Kind kind)
{
    const Shot_Rule& shot = *Weapon_Rule_Of(kind).shot;
    // One step more, so that a shot at its weapon's speed ends by its range.
    return int(float(shot.range) * 1000 / shot.speed) + SWEEP_STEP_MS;
}
