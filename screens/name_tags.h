#pragma once
// Names over heads: every character's name in small type just above its health bar, the local
// player's, the other players' and the townsfolk's each in a colour of their own. Drawn by the
// HUD inside its clip to the map view, as the over-head chat is.
#include <string>

class Character;
class Npc;

struct Tag_Colour {
    float red, green, blue;
};
constexpr Tag_Colour OWN_NAME{1.0f, 0.85f, 0.2f};   // gold
constexpr Tag_Colour PLAYER_NAME{1.0f, 1.0f, 1.0f}; // white
constexpr Tag_Colour NPC_NAME{0.45f, 0.85f, 1.0f};  // light blue
constexpr float NAME_SCALE = 0.6f;

// The name a townsperson goes by, from its script's file: "scripts/city_guide.lua" is "City guide".
std::string Npc_Name(const Npc& npc);

// One name centred over the character (its top-left at name_y above the character's y).
void Draw_Name_Tag(const Character& who, const std::string& name, const Tag_Colour& colour);

// The local player, the other players on its map and the NPCs.
void Draw_Name_Tags();
