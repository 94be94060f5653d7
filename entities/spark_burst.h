#pragma once
// Spark_Burst: fast grey-white sparks where a bullet struck a wall.
#include "entities/particle_group.h"

class Spark_Burst : public Particle_Group {
public:
    // count sparks from screen point (x, y).
    Spark_Burst(int x, int y, int count);
};
