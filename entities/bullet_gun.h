#pragma once
// Bullet_Gun: one bullet at the aim point (the rules' Bullet_Gun: how often).
#include "entities/weapon.h"

class Bullet_Gun : public Weapon {
public:
    Bullet_Gun() : Weapon(Weapon_Kind::Bullet_Gun) {}

    std::unique_ptr<Weapon> Clone() const override { return std::make_unique<Bullet_Gun>(*this); }

protected:
    std::vector<Game_Object*> Make_Shot(Character& shooter, float spawn_x, float spawn_y,
                                        float aim_x, float aim_y) override;
};
