/*
 * Looks weapon texts up in function-local static tables, so the returned reference stays valid
 * after the call.
 */
#include "rules/weapon_names.h"

const Weapon_Name& Weapon_Name_Of(uint8_t kind)
{
    static const Weapon_Name names[] = {
        {"Gun", "a gun"},
        {"Burst gun", "a burst gun"},
        {"Rocket launcher", "a rocket launcher"},
    };
    static const Weapon_Name unknown{"Unknown weapon", "an unknown weapon"};
    return kind < 3 ? names[kind] : unknown;
}
