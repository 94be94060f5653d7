#pragma once
// Collision of movers: the 10 ms step sweeps against tiles and characters, the character and
// shot overlap tests, and the per-pass hit test of shots against characters. A mover collides
// with the world it is handed: that world's grid and bodies, nobody else's.
#include <cstdint>
#include <optional>

// Movers are swept in steps of this many milliseconds: client, server and bot walk alike.
constexpr int SWEEP_STEP_MS = 10;

struct Body;
struct Collision_World;
struct Shot;

// What the owner of a shot does when it hits a character (its hit flag is already set). It moves
// no body: the pass's hit test takes every shot where it stood when the test began.
using Shot_Hit = void (*)(Shot& shot);

// Tile test down the column of px, over rows py / 32 while row * 32 <= py + height - 20.
bool Wall_In_Column(const Collision_World& world, const Body& c, float px, float py, int& column);
// Tile test along the row of py, over columns px / 32 while column * 32 <= px + width.
bool Wall_In_Row(const Collision_World& world, const Body& c, float px, float py, int& row);

// Moves c along (vx, vy) for ms milliseconds, testing every 10 ms; true when a wall or another
// character of the world on c's map stopped it (or c stands still).
bool Sweep_Move(const Collision_World& world, Body& c, int ms, float vx, float vy);
// The same, with the duration in seconds (Whole_Milliseconds).
bool Sweep_Move_Seconds(const Collision_World& world, Body& c, float seconds, float vx, float vy);
// Seconds as whole milliseconds, truncated, held to what an int holds: the first pass's step is the
// machine's uptime, which passes 2^31 ms after 24.8 days.
int Whole_Milliseconds(float seconds);

// Moves p along (vx, vy) for ms milliseconds in 10 ms steps; true when it reached a wall or hit a
// character of the world on map_id other than its owner (then its hit flag is set and on_hit ran).
// Without a map_id only the walls stop it.
bool Sweep_Projectile(const Collision_World& world, Shot& p, int ms, float vx, float vy,
                      std::optional<uint8_t> map_id, Shot_Hit on_hit = nullptr);

// Body boxes (x + 5 .. x + width, y + 25 .. y + height) touch, in whole pixels.
bool Bodies_Overlap(const Body& a, const Body& b);
// Separates two overlapping characters along the axis of least overlap; both stop walking.
void Push_Apart(Body& a, Body& b);
// Whole rectangles touch, edges included.
bool Boxes_Overlap(const Body& a, const Body& b);

// Marks every shot of the world touching a character of the world on map_id other than its owner,
// and calls on_hit for it: character by character in the world's order, each one's shots in the
// list's order.
void Hit_Projectiles(const Collision_World& world, uint8_t map_id, Shot_Hit on_hit = nullptr);
