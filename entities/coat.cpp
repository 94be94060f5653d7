#include "entities/coat.h"

#include <cstdint>

int Coat_Of(const std::string& name)
{
    // FNV-1a over the name's bytes: fixed, unlike std::hash, across builds and machines.
    uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return int(hash % COATS);
}

std::string Coat_Sheet(int coat)
{
    return coat <= 0 || coat >= COATS ? "images/player/player" : "images/player/player_coat" + std::to_string(coat);
}
