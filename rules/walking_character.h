#pragma once
// Walking_Character: a character that walks to a point as every player does, on the client, the
// server and the bot alike. An order aims it at the point at WALK_SPEED; each walk step sweeps it
// in 10 ms steps against the walls and the characters of its map (Sweep_Move) and puts it exactly
// on the point once its centre has reached it. Arriving, a wall or a bump stops it (On_Moved).
#include "world/character.h"

#include <cstdint>

class Walking_Character : public Character {
public:
    Walking_Character() = default; // in the client's world
    explicit Walking_Character(Collision_World& world) : Character(world) {}

    // Aims at the point (for the centre) from where the character stands. A point on the centre
    // has no direction: false, and nothing changes.
    bool Order_Walk(float target_x, float target_y);

    // Walks ms milliseconds of the order. However long the step, the walk ends where the same walk
    // in 10 ms steps ends: on its target, or at the first wall or character before it.
    void Walk(int ms);

    // Stops: no velocity and no move target.
    void On_Moved() override;
    bool Walking() const { return move_target_x >= 0 || move_target_y >= 0; }

    float move_target_x = -1.0f; // both -1: not walking
    float move_target_y = -1.0f;

private:
    // Puts the character on the target when its centre has reached or passed it along the walk.
    void Arrive_If_There();
};
