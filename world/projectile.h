#pragma once
// Projectile: a shot in flight on the client, run by the World (layer 1) and drawn by its kind.
// It is a Shot, so the game's flight rules and overlap tests apply to it. Every live Projectile
// is in the shot list of one collision world (the client's, whose list is the Projectiles
// registry, unless made in another; constructing one appends it, destroying one removes it); the
// lists never own.
#include "game/collision_world.h"
#include "game/shot.h"
#include "game/weapon_rules.h"
#include "world/game_object.h"

#include <cstdint>
#include <vector>

class Character;

class Projectile : public Shot, public Game_Object {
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
    // Hit_Character of a shot of the client's worlds, which are all Projectiles (Shot_Hit).
    static void Hit_Character_Of(Shot& shot);

    // Starts a flight at (x, y) with the rule's rectangle and range; no hit yet.
    void Start_Flight(const Shot_Rule& rule, float x, float y) { ::Start_Flight(*this, rule, x, y); }

    Collision_World& World() const { return *world; }

    // The wall test of its world (game/shot.h).
    bool In_Wall() const { return ::In_Wall(*world, *this); }
    // Straight-line distance flown since the start point.
    float Distance_Flown() const { return ::Distance_Flown(*this); }
    // The flight can go on (game/shot.h).
    bool Flies() const { return ::Flies(*this); }

private:
    Collision_World* const world;
};

// The projectiles of the client's world (The_Collision_World).
extern std::vector<Shot*>& Projectiles;

// Marks every projectile of the local character's world touching a character on its map other than
// its owner and calls its Hit_Character (nothing without a local character). Once per pass.
void Hit_Projectiles();
