#pragma once
// Burst_Gun: a short column of bullets (the rules' Burst_Gun: how many, how often).
#include "entities/bullet_gun.h"

class Burst_Gun : public Bullet_Gun {
public:
    Burst_Gun() : Bullet_Gun(Weapon_Kind::Burst_Gun) {}
    std::unique_ptr<Weapon> Clone() const override { return std::make_unique<Burst_Gun>(*this); }
};
