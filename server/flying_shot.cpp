#include "server/flying_shot.h"

#include <cmath>

namespace {
struct Flight {
    float width, height, speed;
    int32_t range;
};
constexpr Flight BULLET{5, 5, 1000, 1000};
constexpr Flight ROCKET{16, 8, 450, 10000};
}

float Shot_Speed(Shot_Kind kind)
{
    return kind == Shot_Kind::Rocket_Launcher ? ROCKET.speed : BULLET.speed;
}

Flying_Shot::Flying_Shot(Shot_Kind kind, float from_x, float from_y, float speed_x, float speed_y, uint8_t map_id,
                         uint8_t shooter_id)
    : kind(kind), map_id(map_id), shooter_id(shooter_id)
{
    const Flight& flight = kind == Shot_Kind::Rocket_Launcher ? ROCKET : BULLET;
    x = start_x = from_x;
    y = start_y = from_y;
    width = flight.width;
    height = flight.height;
    range = flight.range;
    vx = speed_x;
    vy = speed_y;
}

bool Flying_Shot::Past_Range() const
{
    const float dx = x - start_x, dy = y - start_y;
    return std::sqrt(dx * dx + dy * dy) >= float(range);
}
