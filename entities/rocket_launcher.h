/*
 * Supplies Weapon with a kind and a projectile; timing, sending and registration stay in
 * Weapon::Fire.
 */
#pragma once
// Rocket_Launcher: one rocket (the rules' Rocket_Launcher: how often).
#include "entities/weapon.h"

class Rocket_Launcher : public Weapon {
public:
    Rocket_Launcher() : Weapon(Weapon_Kind::Rocket_Launcher) {}

    // The copy keeps last_fire_time, so cloning does not reset the rate.
    std::unique_ptr<Weapon> Clone() const override { return std::make_unique<Rocket_Launcher>(*this); }

protected:
    std::vector<Game_Object*> Make_Shot(Character& shooter, float spawn_x, float spawn_y,
                                        float aim_x, float aim_y) override;
};
