/*
 * Keeps each projectile in its world's shot list from construction to destruction, and starts the
 * hit pass for the local character's world and map.
 */
#include "world/projectile.h"

#include "game/collision.h"
#include "world/character.h"
#include "world/collision_grid.h"


std::vector<Shot*>& Projectiles = The_Collision_World.projectiles;

Projectile::Projectile() : Projectile(The_Collision_World) {}

Projectile::Projectile(Collision_World& world_) : world(&world_)
{
    Join(world->projectiles, *this);
}

Projectile::~Projectile()
{
    Leave(world->projectiles, *this);
}

void Projectile::Hit_Character_Of(Shot& shot)
{
    // The cast is unchecked, so every shot passed here must be a Projectile.
    static_cast<Projectile&>(shot).Hit_Character();
}

void Hit_Projectiles()
{
    if (Local_Character)
        Hit_Projectiles(Local_Character->World(), Local_Character->map_id, &Projectile::Hit_Character_Of);
}
