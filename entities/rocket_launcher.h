/*
 * Defines the weapon of the rocket launcher kind, whose projectiles are rockets.
 */
#pragma once
// Rocket_Launcher: one rocket (the rules' Rocket_Launcher: how often).
#include "entities/weapon.h"

class Rocket_Launcher : public Weapon {
public:
    Rocket_Launcher() : Weapon(Weapon_Kind::Rocket_Launcher) {}
    // The copy takes over last_fire_time too, so a clone made mid-interval still waits out the
    // rest.
    std::unique_ptr<Weapon> Clone() const override { return std::make_unique<Rocket_Launcher>(*this); }

protected:
    Game_Object* Make_Projectile(Character& shooter, const Shot_Start& start, float aim_x, float aim_y,
                                 uint32_t timestamp) override;
};
