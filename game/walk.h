#pragma once
// The walk every player shares, on the client, the server and the bot alike. An order aims a body
// at a point at WALK_SPEED; each walk step sweeps it in 10 ms steps against the walls and the
// characters of its collision world (Sweep_Move) and puts it exactly on the point once its centre
// has reached it. Arriving, a wall or a bump stops it (Stop_Walking).
struct Body;
struct Collision_World;

// Aims the body's centre at the point from where it stands. A point on the centre has no
// direction: false, and nothing changes.
bool Order_Walk(Body& body, float target_x, float target_y);

// Walks ms milliseconds of the order in the world. However long the step, the walk ends where the
// same walk in 10 ms steps ends: on its target, or at the first wall or character before it.
void Walk(Collision_World& world, Body& body, int ms);

// No velocity and no move target.
void Stop_Walking(Body& body);
bool Walking(const Body& body);
