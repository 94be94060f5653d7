#pragma once
// Particle_Group: a short-lived effect made of trail particles, which it owns. It ends (Update
// answers false) once its last particle has ended.
#include "entities/trail_particle.h"
#include "world/game_object.h"

#include <list>

class Particle_Group : public Game_Object {
public:
    Particle_Group() = default;
    Particle_Group(const Particle_Group&) = delete;
    Particle_Group& operator=(const Particle_Group&) = delete;

    // Draws every particle in order and drops those that ended; true while any are left.
    bool Update() override;

    std::list<Trail_Particle> particles;

protected:
    // A colour triple as the packed value Trail_Particle takes; each value is kept as a byte
    // (modulo 256), so the effects' negative values name bright colours.
    static int Pack_Colour(int red, int green, int blue);
};
