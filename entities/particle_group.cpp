#include "entities/particle_group.h"

bool Particle_Group::Update()
{
    for (auto it = particles.begin(); it != particles.end();) {
        if (it->Update())
            ++it;
        else
            it = particles.erase(it);
    }
    return !particles.empty();
}

int Particle_Group::Pack_Colour(int red, int green, int blue)
{
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}
