#include "game/walk.h"

#include "game/body.h"
#include "game/character_rules.h"
#include "game/collision.h"

#include <algorithm>
#include <cmath>

namespace {
// A longer step is no frame but a pause: a conversation, the front-end screens, a stalled machine.
constexpr int LONGEST_FRAME_MS = 100;

// Puts the body on the target when its centre has reached or passed it along the walk.
void Arrive_If_There(Body& b)
{
    if (!Walking(b))
        return; // a wall or a character stopped the walk
    const float centre_x = b.x + b.width * 0.5f;
    const float centre_y = b.y + b.height * 0.5f;
    // Reached or passed along the direction of travel: stand exactly on the target.
    if ((centre_x - b.move_target_x) * b.vx + (centre_y - b.move_target_y) * b.vy >= 0) {
        b.x = b.move_target_x - b.width * 0.5f;
        b.y = b.move_target_y - b.height * 0.5f;
        Stop_Walking(b);
    }
}
} // namespace

bool Order_Walk(Body& b, float target_x, float target_y)
{
    const float dx = target_x - (b.x + b.width * 0.5f);
    const float dy = target_y - (b.y + b.height * 0.5f);
    if (std::fabs(dx) < SAME_POINT && std::fabs(dy) < SAME_POINT)
        return false;
    const float length = std::sqrt(dx * dx + dy * dy);
    b.move_target_x = target_x;
    b.move_target_y = target_y;
    b.vx = dx * WALK_SPEED / length;
    b.vy = dy * WALK_SPEED / length;
    return true;
}

void Walk(Collision_World& world, Body& b, int ms)
{
    if (!Walking(b))
        return;
    // The walk in 10 ms steps tests the positions at 10, 20, ... ms up to the step in which it
    // arrives; one sweep of ms tests 10, 20, ... below ms. So a frame's step of at most one 10 ms
    // step past the arrival tests nothing the 10 ms walk does not, and is one sweep, as it always was.
    const float speed_squared = b.vx * b.vx + b.vy * b.vy;
    const float ahead_ms =
        ((b.move_target_x - (b.x + b.width * 0.5f)) * b.vx + (b.move_target_y - (b.y + b.height * 0.5f)) * b.vy) / speed_squared *
        1000.0f;
    if (!std::isfinite(ahead_ms)) { // no velocity: the sweep stops at its first step
        Sweep_Move(world, b, ms, b.vx, b.vy);
        Arrive_If_There(b);
        return;
    }
    const int arrival_steps = std::max(1, int(std::ceil(std::min(ahead_ms, 1e9f) / float(SWEEP_STEP_MS))));
    if (ms <= LONGEST_FRAME_MS && ms <= (arrival_steps + 1) * SWEEP_STEP_MS) {
        Sweep_Move(world, b, ms, b.vx, b.vy);
        Arrive_If_There(b);
        return;
    }
    // One sweep of a longer step would go on past the target into whatever lies beyond it, and a
    // wall would put the character back to the step's start on the axis the wall did not stop: the
    // step is walked as the 10 ms steps it stands for, up to the arrival.
    for (int steps = 0; Walking(b) && ms > 0 && steps <= arrival_steps; ++steps) {
        const int step = std::min(ms, SWEEP_STEP_MS);
        // A sweep that stops without ending the walk had a velocity too small to move: the steps
        // after it would stand still too, however many the time on the wire makes.
        if (Sweep_Move(world, b, step, b.vx, b.vy) && Walking(b))
            return;
        Arrive_If_There(b);
        ms -= step;
    }
}

void Stop_Walking(Body& b)
{
    b.vx = b.vy = 0.0f;
    b.move_target_x = b.move_target_y = -1.0f;
}

bool Walking(const Body& b)
{
    return b.move_target_x >= 0 || b.move_target_y >= 0;
}
