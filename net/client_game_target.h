#pragma once
// Client_Game_Target: the in-game handlers' changes applied to this client's game: the
// Network's other_players, the local Player, the World's projectiles and effects, the Map and
// the chat of Messages. Console lines go to standard output.
#include "net/game_message_target.h"

class Network;

class Client_Game_Target : public Game_Message_Target {
public:
    explicit Client_Game_Target(Network& network) : network(network) {}

    std::ostream& Console() override;
    bool Is_Remote_Player(uint8_t id) override;
    void Add_Remote_Player(const Remote_Player_Record& record) override;
    void Remove_Remote_Player(uint8_t id) override;
    void Set_Remote_Walk(uint8_t id, float x, float y, float vx, float vy, float target_x, float target_y,
                         uint32_t behind_ms) override;
    void Place_Remote_Player(uint8_t id, float x, float y) override;
    void Set_Remote_Movement(uint8_t id, uint32_t time_stamp, float x, float y, float target_x,
                             float target_y) override;
    void Remote_Player_Enters_Local_Map(uint8_t id, float x, float y) override;
    void Set_Remote_Map(uint8_t id, uint8_t map_id) override;
    uint8_t Local_Map_Id() override;
    void Local_Player_Enters_Map(float x, float y, uint8_t map_id) override;
    void Weapon_Fired(uint8_t shooter_id, uint8_t kind, float spawn_x, float spawn_y, float aim_x, float aim_y,
                      uint32_t time_stamp) override;
    void Player_Hit(uint8_t id, uint16_t damage) override;
    void Player_Missed(uint8_t id) override;
    void Player_Died(uint8_t id, float respawn_x, float respawn_y) override;
    void Chat_Message(uint8_t speaker_id, uint32_t time, const std::string& text, bool over_head, float r,
                      float g, float b) override;
    void Chat_Text(const std::string& text, float r, float g, float b) override;

private:
    Network& network;
};
