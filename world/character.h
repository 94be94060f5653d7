#pragma once
// Character: a being of the world with a rectangle, a velocity, a health table, a sprite sheet and
// the map it is on. Every live Character is in the character list of one collision world (the
// client's, unless it is made in another; constructing one, copies too, appends it; destroying one
// removes it). Walking into tiles is decided here; drawing is left to the derived classes, so the
// server can move characters without a window.
#include "graphics/sprite_sheet.h"
#include "rules/character_rules.h"
#include "world/body.h"
#include "world/collision_world.h"
#include "world/drawable.h"

#include <cstdint>
#include <map>
#include <vector>

// Keys of Character::Stats.
constexpr int STAT_HEALTH = 0;
constexpr int STAT_MAX_HEALTH = 1;

class Character : public Body, public Drawable {
public:
    // In the client's world.
    Character();
    explicit Character(Collision_World& world);
    // In the world of the one copied.
    Character(const Character& other);
    Character& operator=(const Character& other); // keeps this object's world
    ~Character() override;

    Collision_World& World() const { return *world; }
    // Leaves its world for another (a map change on the server).
    void Move_To_World(Collision_World& to);

    // One pass of straight movement against the tiles, scaled by Time_Step.
    virtual void Move();
    // Tile test down the column of px, over rows py / 32 while row * 32 <= py + height - 20.
    virtual bool Wall_In_Column(float px, float py, int& column);
    // Tile test along the row of py, over columns px / 32 while column * 32 <= px + width.
    virtual bool Wall_In_Row(float px, float py, int& row);
    // After a collision corrected the position.
    virtual void On_Moved() {}
    // The rectangle touches the 800 x 500 map view.
    virtual bool Is_On_Screen();

    void Draw() override {}
    float Get_Depth() override { return y; }

    std::map<int, int> Stats; // STAT_HEALTH, STAT_MAX_HEALTH
    Sprite_Sheet sprites; // plain data: empty until the derived class calls Load

    uint8_t map_id = 0;

private:
    Collision_World* world;
};

// The characters of the client's world (The_Collision_World).
extern std::vector<Character*>& Characters;

// The character this client plays: projectiles are tested against the characters of its map.
// The local player sets it when it is made; nullptr on the server.
extern Character* Local_Character;
