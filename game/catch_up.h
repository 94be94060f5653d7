#pragma once
// Catching up for the time a message spent on the wire: a walker or a shot a message tells of is
// where the message says it was, that long ago. Client, server and bot alike walk or fly it on
// by that time, in the 10 ms steps of the sweeps, from the moment the message is handled.
#include <cstdint>
#include <optional>

#include "game/collision.h"

struct Body;
struct Collision_World;
struct Shot;

// The time a message stamped `stamp` (our clock) spent on its way until now, when it is handled;
// 0 for a stamp not in the past, and at most INT32_MAX (a stamp further back counts as one from
// the future).
uint32_t Time_On_The_Wire(uint32_t stamp, uint32_t now);

// Walks the body's order on by ms (Walk): on the target, or at the first wall or character before it.
void Catch_Up_Walk(Collision_World& world, Body& body, uint32_t ms);

// Flies the shot on by ms (Sweep_Projectile): to a wall or the first character of map_id it hits.
// A shot that does not fly (Flies) is left where it is.
void Catch_Up_Flight(const Collision_World& world, Shot& shot, uint32_t ms, std::optional<uint8_t> map_id,
                     Shot_Hit on_hit = nullptr);
