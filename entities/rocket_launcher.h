#pragma once
// Rocket_Launcher: one rocket, at most one shot per 1000 ms.
#include "entities/weapon.h"

class Rocket_Launcher : public Weapon {
public:
    Rocket_Launcher() : Weapon(40, 1000) {}

    std::unique_ptr<Weapon> Clone() const override { return std::make_unique<Rocket_Launcher>(*this); }
    uint8_t Kind() const override { return 2; }

protected:
    std::vector<Game_Object*> Make_Shot(Character& shooter, float spawn_x, float spawn_y,
                                        float aim_x, float aim_y) override;
};
