#pragma once
// Remote_Player: this client's picture of another player. The Network keeps them by value in
// its other_players map (so they are copied on purpose) and walks those on the local player's
// map each pass; the map draws them with their health bar. No smoothing: every movement message
// puts the player where the server says and walks it on from there, caught up for the time the
// message spent on the way as the server walks it: in 10 ms steps, to the target at the most.
#include "entities/player.h"

#include <cstdint>
#include <string>

class Remote_Player : public Player {
public:
    // Standing at (x, y).
    Remote_Player(uint8_t id, float x, float y, const std::string& name, uint8_t map_id);
    // Walking with (vx, vy) towards the target since timestamp. The time since then is left to
    // Catch_Up: a welcome or a map change lists players before the map they walk on is loaded.
    Remote_Player(uint8_t id, float x, float y, const std::string& name, uint8_t map_id,
                  uint32_t timestamp, float vx, float vy, float target_x, float target_y);
    Remote_Player(const Remote_Player&) = default;
    Remote_Player& operator=(const Remote_Player&) = delete;

    // A movement message: at (x, y) at timestamp, walking to the target; caught up at once.
    void Set_Movement(uint32_t timestamp, float x, float y, float target_x, float target_y);
    // Walks the time it is behind the server as the walk in 10 ms steps does: it ends on the
    // target, or at the first wall or character before it.
    void Catch_Up();

    // Walks on; always true.
    bool Update() override;
    // Only on the local player's map and in view: the direction frame and the health bar.
    void Draw() override;
    bool Is_On_Screen(const Camera_Corner& camera) const override { return Character::Is_On_Screen(camera); }

    uint32_t behind_ms = 0; // time on the wire not walked yet

private:
    void Set_Identity(uint8_t id, float x, float y, const std::string& name, uint8_t map_id);
};
