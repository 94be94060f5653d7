/*
 * Starts a shot from its weapon's table entry, flies it at the velocity the caller gives, and
 * tells when it has covered its range.
 */
#include "server/flying_shot.h"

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
    return Distance_Flown() >= float(range);
}
