#include "rules/walking_character.h"

#include "rules/character_rules.h"
#include "world/collision.h"

#include <algorithm>
#include <cmath>

namespace {
// A longer step is no frame but a pause: a conversation, the front-end screens, a stalled machine.
constexpr int LONGEST_FRAME_MS = 100;
}

bool Walking_Character::Order_Walk(float target_x, float target_y)
{
    const float dx = target_x - (x + width * 0.5f);
    const float dy = target_y - (y + height * 0.5f);
    if (std::fabs(dx) < SAME_POINT && std::fabs(dy) < SAME_POINT)
        return false;
    const float length = std::sqrt(dx * dx + dy * dy);
    move_target_x = target_x;
    move_target_y = target_y;
    vx = dx * WALK_SPEED / length;
    vy = dy * WALK_SPEED / length;
    return true;
}

void Walking_Character::Walk(int ms)
{
    if (!Walking())
        return;
    // The walk in 10 ms steps tests the positions at 10, 20, ... ms up to the step in which it
    // arrives; one sweep of ms tests 10, 20, ... below ms. So a frame's step of at most one 10 ms
    // step past the arrival tests nothing the 10 ms walk does not, and is one sweep, as it always was.
    const float speed_squared = vx * vx + vy * vy;
    const float ahead_ms =
        ((move_target_x - (x + width * 0.5f)) * vx + (move_target_y - (y + height * 0.5f)) * vy) / speed_squared *
        1000.0f;
    if (!std::isfinite(ahead_ms)) { // no velocity: the sweep stops at its first step
        Sweep_Move(*this, ms, vx, vy);
        Arrive_If_There();
        return;
    }
    const int arrival_steps = std::max(1, int(std::ceil(std::min(ahead_ms, 1e9f) / float(SWEEP_STEP_MS))));
    if (ms <= LONGEST_FRAME_MS && ms <= (arrival_steps + 1) * SWEEP_STEP_MS) {
        Sweep_Move(*this, ms, vx, vy);
        Arrive_If_There();
        return;
    }
    // One sweep of a longer step would go on past the target into whatever lies beyond it, and a
    // wall would put the character back to the step's start on the axis the wall did not stop: the
    // step is walked as the 10 ms steps it stands for, up to the arrival.
    for (int steps = 0; Walking() && ms > 0 && steps <= arrival_steps; ++steps) {
        const int step = std::min(ms, SWEEP_STEP_MS);
        // A sweep that stops without ending the walk had a velocity too small to move: the steps
        // after it would stand still too, however many the time on the wire makes.
        if (Sweep_Move(*this, step, vx, vy) && Walking())
            return;
        Arrive_If_There();
        ms -= step;
    }
}

void Walking_Character::Arrive_If_There()
{
    if (!Walking())
        return; // a wall or a character stopped the walk
    const float centre_x = x + width * 0.5f;
    const float centre_y = y + height * 0.5f;
    // Reached or passed along the direction of travel: stand exactly on the target.
    if ((centre_x - move_target_x) * vx + (centre_y - move_target_y) * vy >= 0) {
        x = move_target_x - width * 0.5f;
        y = move_target_y - height * 0.5f;
        On_Moved();
    }
}

void Walking_Character::On_Moved()
{
    vx = vy = 0.0f;
    move_target_x = move_target_y = -1.0f;
}
