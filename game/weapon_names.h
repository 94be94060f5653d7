#pragma once
// What players call the three weapons, by weapon kind (0 gun, 1 burst gun, 2 rocket launcher):
// the HUD shows the name, the server's death lines say what a player was killed with.
#include <cstdint>
#include <string>

struct Weapon_Name {
    const char* name;       // "Burst gun"
    const char* with_which; // "a burst gun", as in "killed you with a burst gun"
};

// Kinds past the weapon table have the name "Unknown weapon".
const Weapon_Name& Weapon_Name_Of(uint8_t kind);
