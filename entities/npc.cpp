/*
 * Keeps each NPC standing in place and listed in Npcs for as long as it lives.
 */
#include "entities/npc.h"

#include "world/camera.h"

#include <algorithm>

std::vector<Npc*> Npcs;

Npc::Npc(const std::string& script, float x_, float y_) : script_file(script)
{
    x = x_;
    y = y_;
    width = CHARACTER_WIDTH;
    height = CHARACTER_HEIGHT;
    vx = vy = 0;
    persistent = false;
    sprites.Load("images/enemy/enemy");
    Npcs.push_back(this);
}

// Leaving the list here keeps loops over Npcs from meeting a deleted character.
Npc::~Npc()
{
    const auto it = std::find(Npcs.begin(), Npcs.end(), this);
    if (it != Npcs.end())
        Npcs.erase(it);
}

void Npc::Draw()
{
    sprites.Draw_Frame(0, x - float(Camera_X), y - float(Camera_Y));
}

bool Npc::Update()
{
    vx = vy = 0;
    return true;
}
