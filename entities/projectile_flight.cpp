#include "entities/projectile_flight.h"

#include "core/log.h"
#include "net/clock.h"
#include "world/camera.h"
#include "world/collision.h"
#include "rules/weapon_rules.h"
#include "world/projectile.h"

#include <cmath>
#include <cstdlib>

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
    return Elapsed_Since(timestamp, GetTime());
}

void Catch_Up(Projectile& p, uint32_t latency)
{
    if (latency != 0 && p.Flies())
        Sweep_Projectile(p, static_cast<int>(latency), p.vx, p.vy);
}

bool Strictly_On_Screen(const Projectile& p)
{
    return float(Camera_X) < p.x + p.width && p.x < float(Camera_X + VIEW_WIDTH) &&
           float(Camera_Y) < p.y + p.height && p.y < float(Camera_Y + VIEW_HEIGHT);
}

