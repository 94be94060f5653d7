#pragma once
// Player: the character the person at the keyboard plays. One exists (The_Player), made at
// start-up, run by the World on layer 0 and spared by map changes. Each pass it reads the mouse
// and keys: right button walks (click to move), left button fires at the pointer, z fires at
// the target, x cycles the targets, c cycles the weapons and the nearby NPCs, t talks; these keys
// do nothing while a text line (the chat line) holds the keyboard. It keeps
// the camera on itself. It is also the base of the other players' characters (Remote_Player),
// which share its sizes, stats, weapons, drawing and walking.
#include "world/character.h"
#include "world/game_object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Npc;
class Weapon;

class Player : public Character, public Game_Object {
public:
    // Gets the target marker "images/target.png" and loads the sheet "images/player/player".
    Player();
    // Copies keep the picture of a player (position, id, sheet, name, walk and map) and start
    // with fresh stats and weapons: the other players are stored as copies.
    Player(const Player& other);
    Player& operator=(const Player&) = delete;
    ~Player() override;

    // One pass of input, walking, targeting and firing; always true.
    bool Handle_Input();
    bool Update() override { return Handle_Input(); }

    // Walks one pass (Time_Step) towards the move target, and stops on it.
    void Move_To_Target(float dt);
    void Move(float dt) override { Move_To_Target(dt); }
    // The local player is always in view.
    bool Is_On_Screen(const Camera_Corner&) const override { return true; }

    // The frame for the walking direction at the player's place on the screen.
    void Draw() override;
    // The same frame at 40 % over the upper tiles, so roofs and trees never hide the player.
    void Draw_Overlay();

    // Centres the camera on the player, kept inside the map.
    void Update_Camera();

    // The player's weapon of that kind; nullptr for a kind it has none of.
    Weapon* Weapon_Of(uint8_t kind) const;

    void Take_Damage(int amount);
    void Restore_Health();
    std::string Get_Name() const;

    Character* target = nullptr; // combat target
    Weapon* weapon = nullptr;    // one of weapons
    uint8_t player_id = 0;
    std::string name;
    unsigned target_marker_texture = 0;
    std::vector<Character*> targetable; // rebuilt every pass; not owned
    std::vector<Npc*> nearby_npcs;      // rebuilt every pass; not owned
    std::vector<std::unique_ptr<Weapon>> weapons;
    Npc* selected_npc = nullptr;
    uint32_t target_cycle_index = 0;
    uint32_t npc_cycle_index = 0;
    uint32_t weapon_index = 0;
    uint32_t last_move_order_time = 0; // clock value of the last right-button order

protected:
    // Frame 2 left, 3 right, else 1 up, else 0 (down or standing).
    int Direction_Frame() const;

private:
    void Set_Up(); // what every player starts with, fresh or copied
    void Order_Move(int mouse_x, int mouse_y);
    void Rebuild_Targetable();
    void Rebuild_Nearby_Npcs();
    void Draw_Marker(const Character& on);
};

extern Player* The_Player;

// Draws The_Player's overlay; the map calls it after its upper tiles.
void Draw_Player_Overlay();
