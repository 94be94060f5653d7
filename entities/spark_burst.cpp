/*
 * Fills its particle group once, on construction, with short two-point sparks of random colour,
 * direction, speed and lifetime.
 */
#include "entities/spark_burst.h"

#include "entities/random_int.h"

Spark_Burst::Spark_Burst(int x, int y, int count)
{
    count = Room_For(count);
    for (int i = 0; i < count; ++i) {
        // The result runs from -101 to -1, whose low byte is 155 to 255, a light shade.
        const int red = Random_Int(100) - 101;
        const int green = Random_Int(100) - 101;
        const int blue = Random_Int(100) - 101;
        const int lifetime = Random_Int(100) + 40;
        const int angle = Random_Int(360);
        const int speed = Random_Int(400) + 1000;
        particles.emplace_back(x, y, Pack_Colour(red, green, blue), static_cast<float>(speed),
                               angle, 0.0f, 2, lifetime, 20.0f);
    }
    Count();
}
