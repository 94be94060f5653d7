#include "entities/hit_burst.h"

#include "entities/random_int.h"

Hit_Burst::Hit_Burst(int x, int y, int count)
{
    count = Room_For(count);
    for (int i = 0; i < count; ++i) {
        // The dice are thrown in this order so that one seed always gives the same burst.
        const int red = Random_Int(30) - 31;
        const int green = Random_Int(10) + 30;
        const int blue = Random_Int(10) + 30;
        const int lifetime = Random_Int(200) + 800;
        const int angle = Random_Int(180) - 180; // the upper half
        const int speed = Random_Int(300);
        particles.emplace_back(x, y, Pack_Colour(red, green, blue), static_cast<float>(speed),
                               angle, 400.0f, 2, lifetime, 25.0f);
    }
    Count();
}
