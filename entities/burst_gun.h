#pragma once
// Burst_Gun: a short column of bullets (the rules' Burst_Gun: how many, how often).
#include "entities/weapon.h"

class Burst_Gun : public Weapon {
public:
    Burst_Gun() : Weapon(Weapon_Kind::Burst_Gun) {}

    std::unique_ptr<Weapon> Clone() const override { return std::make_unique<Burst_Gun>(*this); }

protected:
    std::vector<Game_Object*> Make_Shot(Character& shooter, float spawn_x, float spawn_y,
                                        float aim_x, float aim_y) override;
};

// The three bullets of a burst from the spawn point towards the aim point, each 20 px of flight
// behind the one before; timestamp as for Bullet. Shared by the gun and the handler of other
// players' shots. An aim on the spawn point has no direction: a fatal report, as for the other
// kinds, rather than bullets with undefined velocities.
std::vector<Game_Object*> Make_Burst(Character& shooter, float spawn_x, float spawn_y, float aim_x,
                                     float aim_y, uint32_t timestamp);
