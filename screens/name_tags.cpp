/*
 * Draws a name over each NPC, each remote player on the local player's map and the local player.
 * Draw_Name_Tags makes the null checks and picks the colours, Npc_Name derives a name from the
 * script path, and Draw_Name_Tag turns world into view coordinates. The local player's tag is
 * drawn last, so it lies over the others.
 */
#include "screens/name_tags.h"

#include "entities/npc.h"
#include "entities/player.h"
#include "entities/remote_player.h"
#include "gui/messages.h"
#include "net/network.h"
#include "world/camera.h"

#include <cctype>

namespace {
constexpr float GLYPH_ADVANCE = 14.0f; // of the font at scale 1
constexpr float ABOVE_THE_BAR = 27.0f; // the health bar's top is 17 above the character
}

std::string Npc_Name(const Npc& npc)
{
    // "scripts/keeper_a.lua" becomes "keeper_a.lua", "keeper_a", "keeper a", "Keeper a" and at
    // last "Keeper A". The directory goes first, so a dot in it is not taken for the extension's.
    std::string name = npc.Get_Script();
    const size_t slash = name.find_last_of('/');
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    for (char& c : name)
        if (c == '_')
            c = ' ';
    // std::toupper is undefined for negative values, hence the cast to unsigned char.
    if (!name.empty())
        name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    // "Keeper a" reads as "Keeper A".
    if (name.size() >= 2 && name[name.size() - 2] == ' ')
        name.back() = char(std::toupper(static_cast<unsigned char>(name.back())));
    return name;
}

void Draw_Name_Tag(const Character& who, const std::string& name, const Tag_Colour& colour)
{
    // Five letters are 5 * 14 * 0.6 = 42 pixels wide, so the text starts 21 left of the
    // character's middle.
    const float width = float(name.size()) * GLYPH_ADVANCE * NAME_SCALE;
    const float x = who.x - float(Camera_X) + who.width * 0.5f - width * 0.5f;
    const float y = who.y - float(Camera_Y) - ABOVE_THE_BAR;
    // A dark shadow keeps it readable on the light paving.
    The_Messages->Draw_Text_Coloured(x + 1, y + 1, name.c_str(), 0, NAME_SCALE, 0.0f, 0.0f, 0.0f, 0.8f);
    The_Messages->Draw_Text_Coloured(x, y, name.c_str(), 0, NAME_SCALE, colour.red, colour.green, colour.blue, 1.0f);
}

void Draw_Name_Tags()
{
    if (The_Player == nullptr || The_Messages == nullptr)
        return;
    for (const Npc* npc : Npcs)
        Draw_Name_Tag(*npc, Npc_Name(*npc), NPC_NAME);
    if (The_Network != nullptr)
        for (const auto& [id, other] : The_Network->other_players)
            if (other.map_id == The_Player->map_id)
                Draw_Name_Tag(other, other.name, PLAYER_NAME);
    Draw_Name_Tag(*The_Player, The_Player->name, OWN_NAME);
}
