#pragma once
// Projectile: a shot in flight, run by the World (layer 1). Its rectangle is a Body, so the
// character overlap tests apply to it. Every live Projectile is in the projectile list of one
// collision world (the client's unless made in another; constructing one appends it, destroying
// one removes it); the list never owns.
#include "rules/weapon_rules.h"
#include "world/body.h"
#include "world/collision_world.h"
#include "world/game_object.h"

#include <cstdint>
#include <vector>

class Character;

class Projectile : public Body, public Game_Object {
public:
    // In the client's world.
    Projectile();
    explicit Projectile(Collision_World& world);
    Projectile(const Projectile&) = delete;
    Projectile& operator=(const Projectile&) = delete;
    ~Projectile() override;

    virtual void Draw() = 0;
    // The flight ended at a solid tile.
    virtual void Hit_Wall() = 0;
    // A character other than the owner was touched (the hit flag is already set). It moves no
    // body: the pass's hit test takes every shot where it stood when the test began.
    virtual void Hit_Character() = 0;

    // Starts a flight at (x, y) with the rule's rectangle and range; no hit yet.
    void Start_Flight(const Shot_Rule& rule, float x, float y);

    Collision_World& World() const { return *world; }

    // The wall test: the left edge's column, rows trunc(y) / 32 through (trunc(y) + trunc(height))
    // / 32 of its world's grid; true when any of them is solid.
    bool In_Wall() const;

    // Straight-line distance flown since the start point.
    float Distance_Flown() const;

    // The flight can go on: its start is a number and its speed a number above zero. Any other
    // (a shot aimed at a point too far off to measure, a broken server's) never reaches its
    // range, so it ends at once.
    bool Flies() const;

    Character* owner = nullptr; // the shooter, not owned
    float start_x = 0, start_y = 0;
    int32_t range = 0; // pixels
    bool hit = false;

private:
    Collision_World* const world;
};

// The projectiles of the client's world (The_Collision_World).
extern std::vector<Projectile*>& Projectiles;
