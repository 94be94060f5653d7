// The Network's lookups of characters by player id, and the catching up of those listed walking.
#include "net/network.h"

#include "core/log.h"
#include "entities/player.h"

// Looks in other_players before The_Player. A pointer into the map is good only while that entry
// stays there, and an unknown id gives null after the report.
Player* Network::Get_Player(uint8_t id)
{
    const auto found = other_players.find(id);
    if (found != other_players.end())
        return &found->second;
    if (The_Player != nullptr && id == The_Player->player_id)
        return The_Player;
    Report("COULD NOT FIND A PLAYER FROM NETWORK::GET_PLAYER()!!!", REPORT_FATAL);
    return nullptr;
}

// Tries The_Player first, the reverse of Get_Player's order; an unknown id is reported and yields
// an empty name.
std::string Network::Get_Characters_Name(uint8_t id)
{
    if (The_Player != nullptr && id == The_Player->player_id)
        return The_Player->Get_Name();
    const auto found = other_players.find(id);
    if (found != other_players.end())
        return found->second.Get_Name();
    Report("TRYING TO GET A CHARACTERS NAME WHOS ID DOESN'T MATCH UP, INSIDE NET::GET_CHARACTERS_NAME",
           REPORT_FATAL);
    return std::string();
}

void Network::Catch_Up_Players()
{
    // Bound by reference, so Catch_Up changes the stored players and not copies.
    for (auto& [id, player] : other_players)
        player.Catch_Up();
}
