// The numbers that tune the game's play, once for the client, the server and the bot: a change of
// one of them is a change of this file alone. Everything else reads them through
// game/character_rules.h and game/weapon_rules.h.
#include "game/character_rules.h"
#include "game/weapon_rules.h"

constinit const float WALK_SPEED = 200.0f;

constinit const Shot_Rule BULLET_SHOT{5, 5, 1000, 1000};
constinit const Shot_Rule ROCKET_SHOT{16, 8, 450, 10000};

constinit const Weapon_Rule WEAPON_RULES[WEAPON_KINDS] = {
    {5, 900, &BULLET_SHOT, 1},
    {4, 300, &BULLET_SHOT, 3},
    {40, 1000, &ROCKET_SHOT, 1},
};
