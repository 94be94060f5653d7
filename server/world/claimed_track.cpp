/*
 * Judges a reported position against the last accepted one, the walk under way and the time
 * passed. Allows only asks; Use then charges the report to the spare and slack, and Restart makes
 * a position the new starting point. Use has to come before Restart, because it measures from the
 * old point and time.
 */
#include "server/world/claimed_track.h"

#include "game/character_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
const float SPEED = WALK_SPEED / 1000.0f; // pixels per millisecond
constexpr float BASE_PX = 4;
constexpr float PX_PER_MS = 0.02f;     // the clocks drift apart between two reports
constexpr float MOST_ROOM_PX = 32;
constexpr float MOST_SPARE_PX = 32;
constexpr float SPARE_PER_MS = 0.016f;

float Elapsed(uint32_t from, uint32_t to)
{
    // The signed difference survives the counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms. A time
    // that runs backwards counts as 0.
    return int32_t(to - from) > 0 ? float(to - from) : 0;
}
}

float Claimed_Track::Excess(float px, float py, uint32_t t) const
{
    if (!std::isfinite(px) || !std::isfinite(py))
        return std::numeric_limits<float>::infinity();
    const float elapsed = Elapsed(at, t);
    // After 500 ms the room is 4 + 0.02 * 500 = 14 px; it stops growing at 1400 ms.
    const float room = std::min(BASE_PX + PX_PER_MS * elapsed, MOST_ROOM_PX);
    // The stretch walked: from the last position toward the target, no further than the time
    // allows and no further than the target.
    float dx = 0, dy = 0, length = 0;
    if (walking) {
        const float to_x = target_x - width * 0.5f - x, to_y = target_y - height * 0.5f - y;
        const float to_target = std::sqrt(to_x * to_x + to_y * to_y);
        if (to_target > SAME_POINT) {
            dx = to_x / to_target;
            dy = to_y / to_target;
            length = std::min(SPEED * elapsed, to_target);
        }
    }
    // The nearest point on the stretch; without a walk, length is 0 and it is the last position.
    const float along = std::clamp((px - x) * dx + (py - y) * dy, 0.0f, length);
    const float off = std::hypot(px - (x + dx * along), py - (y + dy * along));
    return std::max(0.0f, off - room);
}

float Claimed_Track::Spare(uint32_t t) const
{
    return std::min(MOST_SPARE_PX, spare + SPARE_PER_MS * Elapsed(spare_at, t));
}

float Claimed_Track::Slack_Used(float px, float py, uint32_t t) const
{
    const float gained = std::hypot(px - x, py - y); // infinite or NaN for nonsense
    const float used = slack_used + gained - SPEED * Elapsed(at, t);
    return std::isnan(used) ? std::numeric_limits<float>::infinity() : std::max(0.0f, used);
}

bool Claimed_Track::Allows(float px, float py, uint32_t t) const
{
    return Excess(px, py, t) <= Spare(t) && Slack_Used(px, py, t) <= REACH_SLACK;
}

void Claimed_Track::Use(float px, float py, uint32_t t)
{
    // Must read Spare before spare_at moves, or the regained pixels would be lost.
    spare = std::max(0.0f, Spare(t) - Excess(px, py, t));
    spare_at = t;
    slack_used = Slack_Used(px, py, t);
}

void Claimed_Track::Restart(float px, float py, uint32_t t)
{
    x = px;
    y = py;
    at = t;
    walking = false;
}

void Claimed_Track::Restart(float px, float py, uint32_t t, float goal_x, float goal_y)
{
    Restart(px, py, t);
    walking = true;
    target_x = goal_x;
    target_y = goal_y;
}
