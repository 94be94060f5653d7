// game/tuning.cpp with three numbers changed (other_tuning.h); linked before the libraries, it
// stands in for theirs.
#include "tests/game/other_tuning.h"

#include "game/character_rules.h"
#include "game/weapon_rules.h"

constinit const float WALK_SPEED = OTHER_WALK_SPEED;

constinit const Shot_Rule BULLET_SHOT{5, 5, OTHER_BULLET_SPEED, 1000};
constinit const Shot_Rule ROCKET_SHOT{16, 8, 450, 10000};

constinit const Weapon_Rule WEAPON_RULES[WEAPON_KINDS] = {
    {5, 900, &BULLET_SHOT, 1},
    {4, 300, &BULLET_SHOT, OTHER_BURST_SHOTS},
    {40, 1000, &ROCKET_SHOT, 1},
};
