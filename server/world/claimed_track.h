#pragma once
// Where a client can be: since its last accepted report it has walked at most WALK_SPEED straight
// toward the target it ordered then, and stopped early if it bumped into something. So a new
// report must lie near that stretch of the straight line; a client that claims to be elsewhere
// jumped. The server's own model walks with its own view of the other players and so strays a
// little from the client's; judging by the client's own track keeps those errors from piling up.
//
// Near means within a small room (rounding, the clocks' disagreement), plus a spare for pushes:
// a client's character is pushed up to 15 pixels aside when another bumps into it, without a
// report of its own. The spare is used up by what it covers and comes back at 16 px/s.
//
// The room comes with every report, so on its own it would let a client that reports often gain
// a little past its stretch each time. Hence the reach: between any two reports taken, the taken
// positions gain at most WALK_SPEED times the time between their stamps plus REACH_SLACK, however
// many reports come between them. The slack used grows by what a report gains beyond the walk its
// time allows and shrinks by the walk a report does not use (standing, stopped by a wall).
#include "game/character_rules.h"

#include <cstdint>

// Pixels a client's reports may gain in all beyond the walking speed: the clocks' disagreement
// (a stamp 100 ms off is 20 px) and a push or two.
constexpr float REACH_SLACK = 48;

struct Claimed_Track {
    float x = 0, y = 0;        // the last accepted position
    uint32_t at = 0;           // when it was there (server clock)
    bool walking = false;      // it was walking toward the target
    float target_x = 0, target_y = 0; // the order's target, for the character's centre
    float width = CHARACTER_WIDTH, height = CHARACTER_HEIGHT;
    float spare = 32;          // pixels of pushes it may still claim, as of spare_at
    uint32_t spare_at = 0;
    float slack_used = 0;      // of REACH_SLACK, by the reports taken so far

    // A report of being at (px, py) at time t is consistent with the track.
    bool Allows(float px, float py, uint32_t t) const;
    // The report is taken: what it needed of the spare and of the reach's slack is used up.
    void Use(float px, float py, uint32_t t);
    // Starts the track again: standing, or walking toward a target, at (px, py) at time t.
    void Restart(float px, float py, uint32_t t);
    void Restart(float px, float py, uint32_t t, float goal_x, float goal_y);

private:
    float Excess(float px, float py, uint32_t t) const; // beyond the room; infinite for nonsense
    float Spare(uint32_t t) const;
    float Slack_Used(float px, float py, uint32_t t) const; // after a report of (px, py) at t
};
