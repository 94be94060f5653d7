#include "world/projectile.h"


#include <algorithm>
#include <cmath>

Projectile::Projectile() : Projectile(The_Collision_World) {}

Projectile::Projectile(Collision_World& world_) : world(&world_)
{
    world->projectiles.push_back(this);
}

Projectile::~Projectile()
{
    std::vector<Projectile*>& projectiles = world->projectiles;
    const auto it = std::find(projectiles.begin(), projectiles.end(), this);
    if (it != projectiles.end())
        projectiles.erase(it);
}

void Projectile::Start_Flight(const Shot_Rule& rule, float from_x, float from_y)
{
    x = start_x = from_x;
    y = start_y = from_y;
    width = rule.width;
    height = rule.height;
    range = rule.range;
    hit = false;
}

float Projectile::Distance_Flown() const
{
    const float dx = x - start_x, dy = y - start_y;
    return std::sqrt(dx * dx + dy * dy);
}

bool Projectile::Flies() const
{
    // In double, so that no float speed overflows on the way.
    const double speed_squared = double(vx) * double(vx) + double(vy) * double(vy);
    return std::isfinite(start_x) && std::isfinite(start_y) && std::isfinite(speed_squared) && speed_squared > 0.0;
}

bool Projectile::In_Wall() const
{
    const int left = static_cast<int>(x);
    const int top = static_cast<int>(y);
    const int column = left / TILE_SIZE;
    const int last_row = (top + static_cast<int>(height)) / TILE_SIZE;
    for (int row = top / TILE_SIZE; row <= last_row; ++row) {
        if (world->Tile_Flags(column, row) & TILE_SOLID)
            return true;
    }
    return false;
}
