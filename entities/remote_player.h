#pragma once
// Remote_Player: this client's picture of another player. The Network keeps them by value in
// its other_players map (so they are copied on purpose) and walks those on the local player's
// map each pass; the map draws them with their health bar. No smoothing: every movement message
// puts the player where the server says and walks it on from there, caught up for the time the
// message spent on the way.
#include "entities/player.h"

#include <cstdint>
#include <string>

class Remote_Player : public Player {
public:
    // Standing at (x, y).
    Remote_Player(uint8_t id, float x, float y, const std::string& name, uint8_t map_id);
    // Walking with (vx, vy) towards the target since timestamp; moved on by the time since then
    // (without collision).
    Remote_Player(uint8_t id, float x, float y, const std::string& name, uint8_t map_id,
                  uint32_t timestamp, float vx, float vy, float target_x, float target_y);
    Remote_Player(const Remote_Player&) = default;
    Remote_Player& operator=(const Remote_Player&) = delete;

    // A movement message: at (x, y) at timestamp, walking to the target.
    void Set_Movement(uint32_t timestamp, float x, float y, float target_x, float target_y);

    // Walks on; always true.
    bool Update() override;
    // Only on the local player's map and in view: the direction frame and the health bar.
    void Draw() override;
    bool Is_On_Screen() override { return Character::Is_On_Screen(); }

private:
    void Set_Identity(uint8_t id, float x, float y, const std::string& name, uint8_t map_id);
};
