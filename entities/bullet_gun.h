#pragma once
// Bullet_Gun: one bullet at the aim point (the rules' Bullet_Gun: how often). The burst gun fires
// the same bullets, more of them.
#include "entities/weapon.h"

class Bullet_Gun : public Weapon {
public:
    Bullet_Gun() : Weapon(Weapon_Kind::Bullet_Gun) {}
    std::unique_ptr<Weapon> Clone() const override { return std::make_unique<Bullet_Gun>(*this); }

protected:
    explicit Bullet_Gun(Weapon_Kind kind) : Weapon(kind) {}
    Game_Object* Make_Projectile(Character& shooter, const Shot_Start& start, float aim_x, float aim_y,
                                 uint32_t timestamp) override;
};
