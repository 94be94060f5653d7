#pragma once
// Game_Message_Target: what the in-game message handlers act on, seen through the changes they
// make. The handlers (game_message_handlers.h) only read bytes and decide; the client's own
// target (Client_Game_Target) applies the changes to the players, the World, the Map and the
// chat, and a fuzz target or a test can give one of its own, so no window is needed to run them.
#include <cstdint>
#include <iosfwd>
#include <string>

// Another player as a message describes it: standing, or walking since time_stamp.
struct Remote_Player_Record {
    uint8_t player_id = 0;
    float x = 0, y = 0; // as received; a walking player is caught up from time_stamp
    std::string name;
    uint8_t map_id = 0;
    bool walking = false;
    uint32_t time_stamp = 0;
    float vx = 0, vy = 0;
    float target_x = 65535, target_y = 65535;
};

// A player listed by the welcome or by a map change (the catalogue's Welcome_Player and
// Map_Player), on map_id, walking since time_stamp when it walks.
template <class Listed_Player>
Remote_Player_Record Record_Of(const Listed_Player& player, uint8_t map_id, uint32_t time_stamp)
{
    Remote_Player_Record record;
    record.player_id = player.player_id;
    record.x = player.x;
    record.y = player.y;
    record.name = player.name;
    record.map_id = map_id;
    record.walking = player.walking;
    record.time_stamp = time_stamp;
    record.vx = player.vx;
    record.vy = player.vy;
    record.target_x = player.target_x;
    record.target_y = player.target_y;
    return record;
}

class Game_Message_Target {
public:
    virtual ~Game_Message_Target() = default;

    // Where console lines go (standard output in the game).
    virtual std::ostream& Console() = 0;

    // The other players this client knows of (the Network's other_players).
    virtual bool Is_Remote_Player(uint8_t id) = 0;
    // Inserted under its id; an id already known keeps its old entry.
    virtual void Add_Remote_Player(const Remote_Player_Record& record) = 0;
    virtual void Remove_Remote_Player(uint8_t id) = 0;
    // A known player walks on with a new velocity and target from (x, y), where it was behind_ms
    // ago; that time is walked once the local player's map is loaded.
    virtual void Set_Remote_Walk(uint8_t id, float x, float y, float vx, float vy, float target_x,
                                 float target_y, uint32_t behind_ms) = 0;
    // A known player stands at (x, y).
    virtual void Place_Remote_Player(uint8_t id, float x, float y) = 0;
    // A known player's movement message: at (x, y) at time_stamp, walking to the target.
    virtual void Set_Remote_Movement(uint8_t id, uint32_t time_stamp, float x, float y, float target_x,
                                     float target_y) = 0;
    // A known player comes onto the local map and stands at (x, y).
    virtual void Remote_Player_Enters_Local_Map(uint8_t id, float x, float y) = 0;
    virtual void Set_Remote_Map(uint8_t id, uint8_t map_id) = 0;

    virtual uint8_t Local_Map_Id() = 0;
    // The local player goes to another map: the old map's transient objects go, the player
    // stands at (x, y) on it, the map is loaded, and the walking players listed before are
    // caught up on it.
    virtual void Local_Player_Enters_Map(float x, float y, uint8_t map_id) = 0;

    // A known player's shot (kind 0 bullet gun, 1 burst gun, 2 rocket launcher) at time_stamp.
    virtual void Weapon_Fired(uint8_t shooter_id, uint8_t kind, float spawn_x, float spawn_y,
                              float aim_x, float aim_y, uint32_t time_stamp) = 0;
    // The server's verdicts on any character, the local player or another.
    virtual void Player_Hit(uint8_t id, uint16_t damage) = 0;
    virtual void Player_Missed(uint8_t id) = 0;
    virtual void Player_Died(uint8_t id, float respawn_x, float respawn_y) = 0;

    // The chat window: a character's line (and over its head when over_head), or a system text.
    virtual void Chat_Message(uint8_t speaker_id, uint32_t time, const std::string& text, bool over_head,
                              float r, float g, float b) = 0;
    virtual void Chat_Text(const std::string& text, float r, float g, float b) = 0;
};
