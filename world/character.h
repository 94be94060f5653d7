#pragma once
// Character: a being of the client's world: a Body that the game's rules move, with a health
// table, a sprite sheet and the collision world it is in. Every live Character is in the
// character list of one collision world (the client's, whose list is the Characters registry,
// unless it is made in another; constructing one, copies too, appends it; destroying one removes it).
// Drawing is left to the derived classes.
#include "game/body.h"
#include "game/character_rules.h"
#include "game/collision.h"
#include "game/collision_world.h"
#include "game/view.h"
#include "game/walk.h"
#include "graphics/sprite_sheet.h"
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

    // One pass of straight movement against the tiles, dt seconds long (the pass's Time_Step).
    virtual void Move(float dt);
    // The rectangle touches the 800 x 500 map view with its top-left corner at camera.
    virtual bool Is_On_Screen(const Camera_Corner& camera) const;

    // The shared walk (game/walk.h) in this character's world.
    bool Order_Walk(float target_x, float target_y) { return ::Order_Walk(*this, target_x, target_y); }
    void Walk(int ms) { ::Walk(*world, *this, ms); }
    bool Walking() const { return ::Walking(*this); }
    // After a collision corrected the position, or when told where it stands: it stops (no
    // velocity, no move target), as the shared sweeps stop a body.
    void On_Moved() { ::Stop_Walking(*this); }
    // The shared wall tests (game/collision.h) in this character's world.
    bool Wall_In_Column(float px, float py, int& column) const { return ::Wall_In_Column(*world, *this, px, py, column); }
    bool Wall_In_Row(float px, float py, int& row) const { return ::Wall_In_Row(*world, *this, px, py, row); }

    void Draw() override {}
    float Get_Depth() override { return y; }

    std::map<int, int> Stats; // STAT_HEALTH, STAT_MAX_HEALTH
    Sprite_Sheet sprites; // plain data: empty until the derived class calls Load

private:
    Collision_World* world;
};

// The characters of the client's world (The_Collision_World).
extern std::vector<Body*>& Characters;

// The character this client plays: projectiles are tested against the characters of its map.
// The local player sets it when it is made; nullptr on the server.
extern Character* Local_Character;
