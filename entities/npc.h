#pragma once
// Npc: a character who stands where the map file puts it and runs its Lua script when the player
// talks to it. Made by Map::Load_Map, owned by the World (layer 0), swept away on a map change.
// Every live Npc is in the Npcs list, in order of creation.
#include "world/character.h"
#include "world/game_object.h"

#include <string>
#include <vector>

class Npc : public Character, public Game_Object {
public:
    Npc(const std::string& script, float x, float y);
    Npc(const Npc&) = delete;
    Npc& operator=(const Npc&) = delete;
    ~Npc() override;

    std::string Get_Script() const { return script_file; }

    // Frame 0 of its sheet, wherever it is (clipping does the rest).
    void Draw() override;
    float Get_Depth() override { return y; }
    // NPCs never move.
    bool Update() override;

private:
    std::string script_file;
};

extern std::vector<Npc*> Npcs;
