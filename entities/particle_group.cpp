/*
 * Runs a group's particles and keeps the shared live total in step with what each group last
 * counted.
 */
#include "entities/particle_group.h"

#include <algorithm>

size_t Particle_Group::live = 0;

Particle_Group::~Particle_Group()
{
    live -= counted;
}

bool Particle_Group::Update()
{
    for (auto it = particles.begin(); it != particles.end();) {
        if (it->Update())
            ++it;
        else
            it = particles.erase(it);
    }
    Count();
    return !particles.empty();
}

int Particle_Group::Room_For(int wanted)
{
    const size_t free = live < size_t(MOST_LIVE) ? size_t(MOST_LIVE) - live : 0;
    return std::clamp(wanted, 0, int(std::min<size_t>(free, MOST_PER_BURST)));
}

void Particle_Group::Count()
{
    // Replaces the group's old share: live 100 with 40 counted and 35 left becomes 95, so repeated
    // calls never count a particle twice.
    live = live - counted + particles.size();
    counted = particles.size();
}

int Particle_Group::Pack_Colour(int red, int green, int blue)
{
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}
