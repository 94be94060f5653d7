#pragma once
// What the two projectile kinds share beyond the Projectile base: aiming, the catch-up for a
// shot that spent time on the wire, and the strict on-screen test of their drawing.
#include <cstdint>

class Projectile;

// The fatal report of a shot whose aim lies on its start point (it has no direction).
[[noreturn]] void Report_Zero_Aim();

// Sets p's velocity to speed towards the aim point from p's position. An aim point on the
// start point has no direction: that is a fatal report.
void Aim_Projectile(Projectile& p, float aim_x, float aim_y, float speed);

// The time a shot stamped timestamp spent on its way until now, as its message is handled (the
// clock read here, not the pass's Current_Time). 0 when the stamp is not in the past.
uint32_t Time_On_The_Wire(uint32_t timestamp);

// Replays latency ms of p's flight in 10 ms steps (stops at a wall or a character it hits); a
// shot that does not fly (Projectile::Flies) is left where it is.
void Catch_Up(Projectile& p, uint32_t latency);

// The rectangle lies inside the map view, edges excluded.
bool Strictly_On_Screen(const Projectile& p);
