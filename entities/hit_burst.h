#pragma once
// Hit_Burst: dark red drops that spray upwards from a character who was hit and fall back.
#include "entities/particle_group.h"

class Hit_Burst : public Particle_Group {
public:
    // count particles from screen point (x, y).
    Hit_Burst(int x, int y, int count);
};
