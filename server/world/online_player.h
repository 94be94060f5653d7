#pragma once
// A character in the world: where it is, how it walks, and which other players its client has
// been told about (the known flags of the map-change messages depend on that).
#include "net/packet.h"
#include "rules/character_rules.h"
#include "server/store/store_records.h"
#include "server/world/warning_limit.h"

#include <bitset>
#include <cstdint>
#include <string>

constexpr int MAX_PLAYER_IDS = 255; // ids 0..254

struct Online_Player {
    uint8_t player_id = 0;
    Peer_Id peer = UNASSIGNED_PLAYER_ID;
    int64_t account_id = 0;
    int64_t character_id = 0;
    std::string name;

    uint8_t map_id = 0;
    float x = 0, y = 0;
    float vx = 0, vy = 0;
    uint16_t target_x = 0, target_y = 0;
    bool walking = false;
    uint32_t moved_at = 0; // server clock of the position above
    int32_t health = FULL_HEALTH;
    Character_Tally tally; // kept by the store
    // What the store has of it, as last read or written; save_now: a death or a map change
    // since, to be written at the end of the step.
    Character_Save saved;
    bool save_now = false;
    uint64_t arrival = 0;  // order of entering the world: who was there already to be told

    // Ids of the players this player's client has been told about.
    std::bitset<MAX_PLAYER_IDS> knows;

    Warning_Limit* log_lines = nullptr; // its client's share of the log (the session's)
};

// What the store is to keep of the player as it is now.
inline Character_Save Save_Of(const Online_Player& player)
{
    return {player.character_id, {player.map_id, player.x, player.y}, player.health, player.tally};
}

inline bool operator==(const Character_Save& a, const Character_Save& b)
{
    return a.character_id == b.character_id && a.place.map_id == b.place.map_id && a.place.x == b.place.x &&
           a.place.y == b.place.y && a.health == b.health && a.tally.kills == b.tally.kills &&
           a.tally.deaths == b.tally.deaths;
}
