#pragma once
// World_Player: everything the world keeps of one player, in one record: who it is, its character
// as the world walks it (the one place of its map, position and walk), what its client has been
// told of the others, and how far the world trusts what that client reports.
#include "net/packet.h"
#include "game/character_rules.h"
#include "game/weapon_rules.h"
#include "game/body.h"
#include "game/walk.h"
#include "server/store/store_records.h"
#include "server/world/claimed_track.h"
#include "server/world/player_ids.h"
#include "server/world/sight_lanes.h"
#include "server/world/warning_limit.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>

struct World_Player {
    World_Player() = default;
    // Its body's address is in its map's collision world.
    World_Player(const World_Player&) = delete;
    World_Player& operator=(const World_Player&) = delete;

    uint8_t player_id = 0;
    Peer_Id peer = UNASSIGNED_PLAYER_ID;
    int64_t account_id = 0;
    int64_t character_id = 0;
    std::string name;

    // Its character: in the collision world of its map from being put in the world
    // (Shared_World::Place) until it leaves (Shared_World::Leave); what is saved of a player who
    // left is read from here.
    Body body;
    uint8_t Map_Id() const { return body.map_id; }
    float X() const { return body.x; }
    float Y() const { return body.y; }
    bool Walking() const { return ::Walking(body); }

    int32_t health = FULL_HEALTH;
    Character_Tally tally; // kept by the store
    // What the store has of it, as last read or written; save_now: a death or a map change
    // since, to be written at the end of the step.
    Character_Save saved;
    bool save_now = false;
    uint64_t arrival = 0;  // order of entering the world: who was there already to be told

    // Ids of the players this player's client has been told about.
    std::bitset<MAX_PLAYER_IDS> knows;
    // Ids of the players whose walk its client follows (their moves and shots are relayed to it).
    std::bitset<MAX_PLAYER_IDS> in_sight;
    // Where its client has each other player standing while not in sight, by player id, x and y
    // apart, so that the look at who came into sight reads them as whole lanes (sight_lanes.h).
    std::array<float, ID_LANES> told_x{}, told_y{};

    Claimed_Track track;   // where its client can be by its own reports
    // Last shot time of each weapon kind (server clock); nothing before the first.
    std::array<std::optional<uint32_t>, WEAPON_KINDS> last_shot;
    uint32_t client_clock = 0;  // the latest stamp taken of its messages (Shared_World::Stamp_Time)
    uint32_t guarded_until = 0; // server clock; see World_Rules::guard_ms

    Warning_Limit* log_lines = nullptr; // its client's share of the log (the session's)
};

// A move target as the wire's 16 bits carry it, held to what they hold.
uint16_t Wire_Target(float target);

// Puts the player's place and walk into a listing of players (the welcome's, a map change's);
// followed: the client told follows its walk, else it is listed standing where it is.
template <typename Listing> void List_Walk(Listing& listed, const World_Player& player, bool followed)
{
    listed.x = player.X();
    listed.y = player.Y();
    listed.walking = followed && player.Walking();
    if (listed.walking) {
        listed.vx = player.body.vx;
        listed.vy = player.body.vy;
        listed.target_x = Wire_Target(player.body.move_target_x);
        listed.target_y = Wire_Target(player.body.move_target_y);
    }
}

// What the store is to keep of the player as it is now.
inline Character_Save Save_Of(const World_Player& player)
{
    return {player.character_id, {player.Map_Id(), player.X(), player.Y()}, player.health, player.tally};
}

inline bool operator==(const Character_Save& a, const Character_Save& b)
{
    return a.character_id == b.character_id && a.place.map_id == b.place.map_id && a.place.x == b.place.x &&
           a.place.y == b.place.y && a.health == b.health && a.tally.kills == b.tally.kills &&
           a.tally.deaths == b.tally.deaths;
}
