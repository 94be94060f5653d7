#pragma once
// Copies one store into another, empty one (zorva-server --copy-store-to): accounts with their
// password hashes, characters with their places, health, kills, deaths and operator flags, and
// the bans in force. Moves a world from SQLite to PostgreSQL, or back.
#include <string>

class Game_Store;

struct Store_Copy_Counts {
    int accounts = 0, characters = 0, bans = 0;
};

// False with error filled when the target is not empty or a step fails (what was copied so far
// stays in the target).
bool Copy_Store(Game_Store& from, Game_Store& to, Store_Copy_Counts& counts, std::string& error);
