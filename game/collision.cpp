/*
 * Moves characters and shots through a world in 10 ms steps and settles what they touch. Both
 * sweeps work out each step from the start position, put the mover there for the tests, and set it
 * to the end of the full duration only when no step was stopped. Characters meet tiles with their
 * feet and each other with a smaller box in whole pixels, while shots meet characters with whole
 * rectangles. Touching characters are pushed apart and stop walking; a shot that touches one is
 * marked and handed to the callback.
 */
#include "game/collision.h"

#include "game/body.h"
#include "game/character_rules.h"
#include "game/collision_world.h"
#include "game/shot.h"
#include "game/shot_grid.h"
#include "game/tile.h"
#include "game/walk.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iostream>
#include <vector>

namespace {

constexpr float STILL = 0.0001f;

bool Is_Moving(const Body& c)
{
    return std::fabs(c.vx) > STILL || std::fabs(c.vy) > STILL;
}

void Print_Sweep_Stop(const Collision_World& world, const char* what, int ms, int elapsed)
{
    if (!world.diagnostics)
        return;
    std::cout << " detected collision while doing the step by step jump " << what << "\n"
              << ms << " <--- DT\n"
              << elapsed << " <--- current timestep\n"; // the pass flushes its lines once
}

// A character's body in whole pixels, as the character test takes it.
struct Body_Box {
    int left, top, right, bottom;
};

Body_Box Body_Box_At(float x, float y, float width, float height)
{
    // The casts drop fractions, and both ends count as inside: at x 100.9 with width 19 the box
    // runs from 105 to 119.
    return {static_cast<int>(x + BODY_LEFT), static_cast<int>(y + BODY_TOP), static_cast<int>(x + width),
            static_cast<int>(y + height)};
}

bool Body_Boxes_Touch(const Body_Box& a, const Body_Box& b)
{
    if (a.bottom < b.top || b.bottom < a.top)
        return false;
    return a.right >= b.left && b.right >= a.left;
}

// The time a sweep of ms milliseconds tests last: 10, 20, ... while more than a step remains.
int Last_Step(int ms)
{
    if (ms <= 2 * SWEEP_STEP_MS)
        return SWEEP_STEP_MS;
    // Must agree with the loop in Sweep_Move, or the reach box would leave out steps and miss
    // characters. For 35 ms this gives 10 + 10 * (24 / 10) = 30, and for 30 ms it gives 20.
    return SWEEP_STEP_MS + SWEEP_STEP_MS * ((ms - 2 * SWEEP_STEP_MS + SWEEP_STEP_MS - 1) / SWEEP_STEP_MS);
}

// The characters of the world on c's map, other than c, whose body touches reach (a box holding
// c's body at every step of its sweep), in the world's order: nobody else can stop the sweep, so
// its steps test these only.
void Characters_Within(const Collision_World& world, const Body& c, const Body_Box& reach, std::vector<Body*>& within)
{
    within.clear();
    for (Body* other : world.characters) {
        if (other != &c && other->map_id == c.map_id &&
            Body_Boxes_Touch(Body_Box_At(other->x, other->y, other->width, other->height), reach))
            within.push_back(other);
    }
}

Body* First_Character_Touching(const Body& c, const std::vector<Body*>& within)
{
    // The box is built from the position the sweep has just set, so c must already stand at the
    // step being tested.
    const Body_Box body = Body_Box_At(c.x, c.y, c.width, c.height);
    for (Body* other : within) {
        if (Body_Boxes_Touch(Body_Box_At(other->x, other->y, other->width, other->height), body))
            return other;
    }
    return nullptr;
}

} // namespace

bool Wall_In_Column(const Collision_World& world, const Body& c, float px, float py, int& column)
{
    // Set even when no wall is found, so it means something to the caller only when the result is
    // true.
    column = static_cast<int>(px) / TILE_SIZE;
    // With py at the top of the feet, the limit is the bottom edge. At y 100 and height 37, py is
    // 120 and the limit 137, so rows 3 and 4 are tested (96 and 128) and row 5 (160) is not.
    for (int row = static_cast<int>(py) / TILE_SIZE; float(row * TILE_SIZE) <= py + c.height - FOOT_TOP; ++row) {
        if (world.Tile_Flags(column, row) & TILE_SOLID)
            return true;
    }
    return false;
}

bool Wall_In_Row(const Collision_World& world, const Body& c, float px, float py, int& row)
{
    row = static_cast<int>(py) / TILE_SIZE;
    const float right = px + float(static_cast<int>(c.width));
    for (int column = static_cast<int>(px) / TILE_SIZE; float(column * TILE_SIZE) <= right; ++column) {
        if (world.Tile_Flags(column, row) & TILE_SOLID)
            return true;
    }
    return false;
}

bool Sweep_Move(const Collision_World& world, Body& c, int ms, float vx, float vy)
{
    const float start_x = c.x, start_y = c.y;
    // Each step's position runs one way along each axis, so the first step's body and the last's
    // bound the bodies of all the steps between.
    const auto body_after = [&](int ms_walked) {
        return Body_Box_At(start_x + float(ms_walked) * 0.001f * vx, start_y + float(ms_walked) * 0.001f * vy,
                           c.width, c.height);
    };
    const Body_Box first = body_after(SWEEP_STEP_MS), last = body_after(Last_Step(ms));
    const Body_Box reach = {std::min(first.left, last.left), std::min(first.top, last.top),
                            std::max(first.right, last.right), std::max(first.bottom, last.bottom)};
    thread_local std::vector<Body*> within; // kept: no allocation a pass
    Characters_Within(world, c, reach, within);

    // The first step is a full 10 ms even when ms is shorter. For 35 ms the tested steps are 10,
    // 20 and 30, and the final position is taken from the full 35.
    int elapsed = SWEEP_STEP_MS;
    int remaining = ms - SWEEP_STEP_MS;
    bool done = false;
    while (!done) {
        const float dx = float(elapsed) * 0.001f * vx;
        const float dy = float(elapsed) * 0.001f * vy;
        c.x = start_x + dx;
        c.y = start_y + dy;

        // Characters come before walls: a touch ends the sweep here, and Push_Apart may move the
        // other character as well as c.
        if (Body* other = First_Character_Touching(c, within)) {
            Push_Apart(*other, c);
            Print_Sweep_Stop(world, "WITH PLAYER", ms, elapsed);
            return true;
        }

        // An axis that meets no wall keeps its start value, so a hit on one axis also takes the
        // other back to where the sweep began.
        float candidate_x = start_x, candidate_y = start_y;
        bool hit = false;
        int column = 0, row = 0;
        if (vx > 0 && Wall_In_Column(world, c, start_x + c.width + dx, start_y + FOOT_TOP, column)) {
            // Leaves a one pixel gap: for column 5 and width 19, x becomes 160 - 19 - 1 = 140 and
            // the right edge 159.
            candidate_x = float(column * TILE_SIZE) - c.width - 1;
            hit = true;
        } else if (vx < 0 && Wall_In_Column(world, c, start_x + dx, start_y + FOOT_TOP, column)) {
            // 33 is a tile's width plus the same gap: column 5 spans 160 to 192, so x becomes 193.
            candidate_x = float(column * TILE_SIZE + 33);
            hit = true;
        }
        // Rows are tested at the x already corrected for a wall, so that the column just hit is
        // not met again as a floor or ceiling.
        if (vy < 0 && Wall_In_Row(world, c, candidate_x, start_y + dy + FOOT_TOP, row)) {
            // The feet begin 20 below y, so 33 - 20 = 13: for row 3, y becomes 109 and the feet
            // start at 129, one past the tile's edge at 128.
            candidate_y = float(row * TILE_SIZE + 13);
            hit = true;
        } else if (vy > 0 && Wall_In_Row(world, c, candidate_x, start_y + c.height + dy, row)) {
            candidate_y = float(row * TILE_SIZE) - c.height - 1;
            hit = true;
        }

        // Judged by the body's own velocity, not by the vx and vy handed in. It comes before the
        // wall result, so a still character is not moved to the candidate position.
        if (!Is_Moving(c))
            return true; // a still character stays at the step position

        if (hit) {
            c.x = candidate_x;
            c.y = candidate_y;
            Stop_Walking(c);
            Print_Sweep_Stop(world, "WITH WALL", ms, elapsed);
            return true;
        }

        if (remaining > SWEEP_STEP_MS) {
            elapsed += SWEEP_STEP_MS;
            remaining -= SWEEP_STEP_MS;
        } else {
            done = true;
        }
        c.x = start_x;
        c.y = start_y;
    }
    c.x = start_x + float(ms) * 0.001f * vx;
    c.y = start_y + float(ms) * 0.001f * vy;
    return false;
}

bool Sweep_Move_Seconds(const Collision_World& world, Body& c, float seconds, float vx, float vy)
{
    return Sweep_Move(world, c, Whole_Milliseconds(seconds), vx, vy);
}

int Whole_Milliseconds(float seconds)
{
    const float ms = seconds * 1000.0f;
    // NaN has to go first, since it fails both comparisons below and would reach the cast, which
    // is undefined for it.
    if (std::isnan(ms))
        return 0;
    // INT_MAX becomes 2^31 as a float, so the comparison must include equality: that value no
    // longer fits an int.
    if (ms >= float(INT_MAX))
        return INT_MAX;
    if (ms <= float(INT_MIN))
        return INT_MIN;
    return static_cast<int>(ms);
}

bool Sweep_Projectile(const Collision_World& world, Shot& p, int ms, float vx, float vy,
                      std::optional<uint8_t> map_id, Shot_Hit on_hit)
{
    const float start_x = p.x, start_y = p.y;
    int elapsed = SWEEP_STEP_MS;
    int remaining = ms - SWEEP_STEP_MS;
    for (;;) {
        p.x = start_x + float(elapsed) * 0.001f * vx;
        p.y = start_y + float(elapsed) * 0.001f * vy;
        // A wall wins over a character in the same step; the shot stays at that step with its hit
        // flag untouched.
        if (In_Wall(world, p))
            return true;
        for (const Body* c : world.characters) {
            // Within a step the first match in the world's order takes the shot, not the nearest
            // one.
            if (map_id && c->map_id == *map_id && c != p.owner && Boxes_Overlap(*c, p)) {
                p.hit = true;
                if (on_hit)
                    on_hit(p);
                return true;
            }
        }
        p.x = start_x;
        p.y = start_y;
        if (remaining <= SWEEP_STEP_MS)
            break;
        remaining -= SWEEP_STEP_MS;
        elapsed += SWEEP_STEP_MS;
    }
    p.x = start_x + float(ms) * 0.001f * vx;
    p.y = start_y + float(ms) * 0.001f * vy;
    return false;
}

bool Bodies_Overlap(const Body& a, const Body& b)
{
    return Body_Boxes_Touch(Body_Box_At(a.x, a.y, a.width, a.height), Body_Box_At(b.x, b.y, b.width, b.height));
}

void Push_Apart(Body& a, Body& b)
{
    // On equal positions b counts as left, and the next line picks the other body by address, so
    // the two references never name the same one.
    Body& left = (a.x + BODY_LEFT < b.x + BODY_LEFT) ? a : b;
    Body& right = (&left == &a) ? b : a;
    Body& top = (a.y + BODY_TOP < b.y + BODY_TOP) ? a : b;
    Body& bottom = (&top == &a) ? b : a;

    // Depth of the overlap from the left body's right edge to the right one's collision box: with
    // x 100 and 110 and width 19 it is 119 - 115 = 4.
    const float horizontal = left.x + left.width - right.x - BODY_LEFT;
    const float vertical = top.y + top.height - bottom.y - BODY_TOP;

    if (std::fabs(horizontal) < std::fabs(vertical)) {
        const float o = horizontal;
        if (Is_Moving(left) && !Is_Moving(right)) {
            // Only the moving one gives way, by the overlap plus one pixel, as the boxes count
            // touching edges. An overlap of 4 moves it by 5.
            left.x -= o + 1;
        } else if (!Is_Moving(left) && Is_Moving(right)) {
            right.x += o + 1;
        } else {
            // When both or neither move they share the same total: an overlap of 4 moves the left
            // one by 3 and the right one by 2.
            left.x -= o / 2 + 1;
            right.x += o / 2;
        }
    } else {
        const float o = vertical;
        if (Is_Moving(top) && !Is_Moving(bottom)) {
            top.y -= o + 1;
        } else if (!Is_Moving(top) && Is_Moving(bottom)) {
            bottom.y += o + 1;
        } else {
            top.y -= o / 2 + 1;
            bottom.y += o / 2;
        }
    }
    // Stopping comes last because the branches above read both velocities to choose who gives way.
    Stop_Walking(a);
    Stop_Walking(b);
}

bool Boxes_Overlap(const Body& a, const Body& b)
{
    return !(a.y + a.height < b.y || a.y > b.y + b.height || a.x + a.width < b.x || b.x + b.width < a.x);
}

void Hit_Projectiles(const Collision_World& world, uint8_t map_id, Shot_Hit on_hit)
{
    if (world.projectiles.empty())
        return;
    // Each character is tested against the shots near it only, still in the list's order.
    thread_local Shot_Grid kept_grid;
    thread_local std::vector<size_t> kept_near;
    Shot_Grid& grid = kept_grid;
    std::vector<size_t>& near = kept_near;
    // Filled once for the whole pass, and Near gives indices into this list, so on_hit must
    // neither move shots nor add or remove them.
    grid.Fill(world.projectiles);
    for (const Body* c : world.characters) {
        if (c->map_id != map_id)
            continue;
        grid.Near(*c, near);
        for (size_t i : near) {
            Shot* p = world.projectiles[i];
            // An already set hit flag is not looked at, so a shot touching two characters gets
            // on_hit for both.
            if (p->owner != c && Boxes_Overlap(*c, *p)) {
                p->hit = true;
                if (on_hit)
                    on_hit(*p);
            }
        }
    }
}

