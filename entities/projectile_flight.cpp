/*
 * Gives a projectile its velocity, replays the flight time it spent on the wire and tests whether
 * it shows in the view. Aiming has to come before the replay, which flies on with the velocity
 * Aim_Projectile wrote into vx and vy.
 */
#include "entities/projectile_flight.h"

#include "core/log.h"
#include "game/clock.h"
#include "world/camera.h"
#include "game/catch_up.h"
#include "world/character.h"
#include "game/weapon_rules.h"
#include "world/projectile.h"

#include <cmath>
#include <cstdlib>
#include <optional>

void Report_Zero_Aim()
{
    Report("TRYING TO DIVIDE BY ZERO INSIDE ROCKET::ROCKET(). THE DIFFERENCE BETWEEN TARGET AND "
           "SHOOTER IS ZERO. THIS SHOULD NEVER HAPPEN!!",
           REPORT_FATAL);
    std::abort(); // a fatal report never returns
}

void Aim_Projectile(Projectile& p, float aim_x, float aim_y, float speed)
{
    if (!Aim_Shot(speed, p.x, p.y, aim_x, aim_y, p.vx, p.vy))
        Report_Zero_Aim();
}

uint32_t Time_On_The_Wire(uint32_t timestamp)
{
    return Time_On_The_Wire(timestamp, GetTime());
}

void Catch_Up(Projectile& p, uint32_t latency)
{
    const std::optional<uint8_t> map_id =
        Local_Character ? std::optional<uint8_t>(Local_Character->map_id) : std::nullopt;
    Catch_Up_Flight(p.World(), p, latency, map_id, &Projectile::Hit_Character_Of);
}

bool Strictly_On_Screen(const Projectile& p)
{
    // Overlap is enough: with Camera_X at 100, a shot 10 wide at x = 95 passes on this axis (105 >
    // 100), while one at x = 90 only touches the edge and fails.
    return float(Camera_X) < p.x + p.width && p.x < float(Camera_X + VIEW_WIDTH) &&
           float(Camera_Y) < p.y + p.height && p.y < float(Camera_Y + VIEW_HEIGHT);
}

