#pragma once
// Particle_Group: a short-lived effect made of trail particles, which it owns. It ends (Update
// answers false) once its last particle has ended.
//
// Bursts are sized by what the server sends (five drops per point of damage), so every group
// asks Room_For how many it may make: at most MOST_PER_BURST in one group, and no more than
// leaves every live group together within MOST_LIVE. The largest burst of honest play, a
// rocket's blast of 500, stays whole; a hit of 65535 points sprays 500 drops instead of 327675.
#include "entities/trail_particle.h"
#include "world/game_object.h"

#include <cstddef>
#include <list>

class Particle_Group : public Game_Object {
public:
    static constexpr int MOST_PER_BURST = 500;
    static constexpr int MOST_LIVE = 20'000;

    Particle_Group() = default;
    ~Particle_Group() override;
    Particle_Group(const Particle_Group&) = delete;
    Particle_Group& operator=(const Particle_Group&) = delete;

    // Draws every particle in order and drops those that ended; true while any are left.
    bool Update() override;

    // Particles of every group alive now, as of each group's last count.
    static size_t Live() { return live; }

    std::list<Trail_Particle> particles;

protected:
    // How many of wanted particles a new burst may make now.
    static int Room_For(int wanted);
    // Counts this group's particles into Live(); the burst calls it once it is made.
    void Count();

    // A colour triple as the packed value Trail_Particle takes; each value is kept as a byte
    // (modulo 256), so the effects' negative values name bright colours.
    static int Pack_Colour(int red, int green, int blue);

private:
    static size_t live;
    size_t counted = 0;
};
