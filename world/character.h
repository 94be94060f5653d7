#pragma once
// Character: a being of the world with a rectangle, a velocity, a health table, a sprite sheet and
// the map it is on. Every live Character is in the Characters list (constructing one, copies too,
// appends it; destroying one removes it). Walking into tiles is decided here; drawing is left to
// the derived classes, so the server can move characters without a window.
#include "graphics/sprite_sheet.h"
#include "rules/character_rules.h"
#include "world/body.h"
#include "world/drawable.h"

#include <cstdint>
#include <map>
#include <vector>

// Keys of Character::Stats.
constexpr int STAT_HEALTH = 0;
constexpr int STAT_MAX_HEALTH = 1;

class Character : public Body, public Drawable {
public:
    Character();
    Character(const Character& other);
    Character& operator=(const Character& other) = default; // keeps this object's registration
    ~Character() override;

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
};

extern std::vector<Character*> Characters;

// The character this client plays: projectiles are tested against the characters of its map.
// The local player sets it when it is made; nullptr on the server.
extern Character* Local_Character;
