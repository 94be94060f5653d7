/*
 * Picks a weapon's name pair from static tables, so the returned reference stays valid after the
 * call for unknown kinds too.
 */
#include "game/weapon_names.h"

#include "game/weapon_rules.h"

const Weapon_Name& Weapon_Name_Of(uint8_t kind)
{
    static const Weapon_Name names[WEAPON_KINDS] = {
        {"Gun", "a gun"},
        {"Burst gun", "a burst gun"},
        {"Rocket launcher", "a rocket launcher"},
    };
    static const Weapon_Name unknown{"Unknown weapon", "an unknown weapon"};
    return kind < WEAPON_KINDS ? names[kind] : unknown;
}
