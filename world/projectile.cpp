#include "world/projectile.h"

#include "world/collision_grid.h"

#include <algorithm>

std::vector<Projectile*> Projectiles;

Projectile::Projectile()
{
    Projectiles.push_back(this);
}

Projectile::~Projectile()
{
    const auto it = std::find(Projectiles.begin(), Projectiles.end(), this);
    if (it != Projectiles.end())
        Projectiles.erase(it);
}

bool Projectile::In_Wall() const
{
    const int left = static_cast<int>(x);
    const int top = static_cast<int>(y);
    const int column = left / TILE_SIZE;
    const int last_row = (top + static_cast<int>(height)) / TILE_SIZE;
    for (int row = top / TILE_SIZE; row <= last_row; ++row) {
        if (Tile_Flags(column, row) & TILE_SOLID)
            return true;
    }
    return false;
}
