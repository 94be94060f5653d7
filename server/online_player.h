#pragma once
// A character in the world: where it is, how it walks, and which other players its client has
// been told about (the known flags of the map-change messages depend on that).
#include "net/packet.h"
#include "rules/character_rules.h"
#include "server/store_records.h"
#include "server/warning_limit.h"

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
    uint64_t arrival = 0;  // order of entering the world: who was there already to be told

    // Ids of the players this player's client has been told about.
    std::bitset<MAX_PLAYER_IDS> knows;

    Warning_Limit* log_lines = nullptr; // its client's share of the log (the session's)
};
