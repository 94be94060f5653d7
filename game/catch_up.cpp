/*
 * Ages a message by the wrap-safe clock difference, then moves its walker or shot on by that time.
 */
#include "game/catch_up.h"

#include "game/clock.h"
#include "game/shot.h"
#include "game/walk.h"

uint32_t Time_On_The_Wire(uint32_t stamp, uint32_t now)
{
    return Elapsed_Since(stamp, now);
}

void Catch_Up_Walk(Collision_World& world, Body& body, uint32_t ms)
{
    if (ms != 0)
        Walk(world, body, static_cast<int>(ms));
}

void Catch_Up_Flight(const Collision_World& world, Shot& shot, uint32_t ms, std::optional<uint8_t> map_id,
                     Shot_Hit on_hit)
{
    // Zero is skipped because the sweep tests a 10 ms step even for no time.
    if (ms != 0 && Flies(shot))
        Sweep_Projectile(world, shot, static_cast<int>(ms), shot.vx, shot.vy, map_id, on_hit);
}
