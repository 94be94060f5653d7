#pragma once
// Explosion: a rocket's impact, four families of particles appended in this order: a pale
// yellow flash of long trails, an orange cloud, red embers of one to four points and a handful
// of near-white smoke puffs that sink.
#include "entities/particle_group.h"

class Explosion : public Particle_Group {
public:
    // From screen point (x, y); count sets the size of the first three families (count / 6,
    // twice or once each, within Room_For); the smoke has 5 to 10 puffs whatever the count.
    // Nothing at all while every live group together holds MOST_LIVE particles.
    Explosion(int x, int y, int count);

private:
    void Add_Flash(int x, int y, int count);
    void Add_Cloud(int x, int y, int count);
    void Add_Embers(int x, int y, int count);
    void Add_Smoke(int x, int y);
};
