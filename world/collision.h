#pragma once
// Collision of movers: the 10 ms step sweeps against tiles and characters, the character and
// projectile overlap tests, and the per-pass hit test of projectiles against characters. A mover
// collides with its own world (Collision_World): that world's grid and bodies, nobody else's.
#include <cstdint>

// Movers are swept in steps of this many milliseconds: client, server and bot walk alike.
constexpr int SWEEP_STEP_MS = 10;

class Body;
class Character;
class Projectile;
struct Collision_World;

// Moves c along (vx, vy) for ms milliseconds, testing every 10 ms; true when a wall or another
// character of c's world on c's map stopped it (or c stands still).
bool Sweep_Move(Character& c, int ms, float vx, float vy);
// The same, with the duration in seconds (Whole_Milliseconds).
bool Sweep_Move_Seconds(Character& c, float seconds, float vx, float vy);
// Seconds as whole milliseconds, truncated, held to what an int holds: the first pass's step is the
// machine's uptime, which passes 2^31 ms after 24.8 days.
int Whole_Milliseconds(float seconds);

// Moves p along (vx, vy) for ms milliseconds in 10 ms steps; true when it reached a wall or hit a
// character of its world on map_id other than its owner (then its hit flag is set and
// Hit_Character ran).
bool Sweep_Projectile(Projectile& p, int ms, float vx, float vy, uint8_t map_id);
// The same for the characters on the local character's map.
bool Sweep_Projectile(Projectile& p, int ms, float vx, float vy);

// Body boxes (x + 5 .. x + width, y + 25 .. y + height) touch, in whole pixels.
bool Bodies_Overlap(const Character& a, const Character& b);
// Separates two overlapping characters along the axis of least overlap.
void Push_Apart(Character& a, Character& b);
// Whole rectangles touch, edges included.
bool Boxes_Overlap(const Body& a, const Body& b);

// The client's world's console lines when a wall or a character stops a mover (on by default;
// Collision_World::diagnostics for another world).
void Set_Collision_Diagnostics(bool on);

// Marks every projectile of the world touching a character of the world on map_id other than its
// owner, and calls its hit: character by character in the world's order, each one's shots in the
// list's order.
void Hit_Projectiles(Collision_World& world, uint8_t map_id);
// The same for the local character's world and map (nothing without a local character). Once per
// pass.
void Hit_Projectiles();
