#pragma once
// Where a client can be: since its last accepted report it has walked at most WALK_SPEED straight
// toward the target it ordered then, and stopped early if it bumped into something. So a new
// report must lie near that stretch of the straight line; a client that claims to be elsewhere
// jumped. The server's own model walks with its own view of the other players and so strays a
// little from the client's; judging by the client's own track keeps those errors from piling up.
//
// Near means within a small room (rounding, the clocks' disagreement), plus a spare for pushes:
// a client's character is pushed up to 15 pixels aside when another bumps into it, without a
// report of its own. The spare is used up by what it covers and comes back at 16 px/s, so that a
// client cannot walk faster than the game's speed by reporting often.
#include "rules/character_rules.h"

#include <cstdint>

struct Claimed_Track {
    float x = 0, y = 0;        // the last accepted position
    uint32_t at = 0;           // when it was there (server clock)
    bool walking = false;      // it was walking toward the target
    float target_x = 0, target_y = 0; // the order's target, for the character's centre
    float width = CHARACTER_WIDTH, height = CHARACTER_HEIGHT;
    float spare = 32;          // pixels of pushes it may still claim, as of spare_at
    uint32_t spare_at = 0;

    // A report of being at (px, py) at time t is consistent with the track.
    bool Allows(float px, float py, uint32_t t) const;
    // The report is taken: what it needed of the spare is used up.
    void Use(float px, float py, uint32_t t);
    // Starts the track again: standing, or walking toward a target, at (px, py) at time t.
    void Restart(float px, float py, uint32_t t);
    void Restart(float px, float py, uint32_t t, float goal_x, float goal_y);

private:
    float Excess(float px, float py, uint32_t t) const; // beyond the room; infinite for nonsense
    float Spare(uint32_t t) const;
};
