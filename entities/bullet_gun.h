#pragma once
// Bullet_Gun: one bullet at the aim point, at most one shot per 900 ms.
#include "entities/weapon.h"

class Bullet_Gun : public Weapon {
public:
    Bullet_Gun() : Weapon(5, 900) {}

    std::unique_ptr<Weapon> Clone() const override { return std::make_unique<Bullet_Gun>(*this); }
    uint8_t Kind() const override { return 0; }

protected:
    std::vector<Game_Object*> Make_Shot(Character& shooter, float spawn_x, float spawn_y,
                                        float aim_x, float aim_y) override;
};
