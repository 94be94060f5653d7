#include "entities/random_int.h"

#include <cstdlib>
#include <iostream>

namespace {
// The dice were tuned for a generator whose largest value is 32767. glibc's rand() reaches
// 2^31 - 1, so its value is scaled down to 0..32767 first; otherwise every roll would land far
// above n.
int Roll_15_Bits()
{
    const long long scaled =
        static_cast<long long>(std::rand()) * 32768 / (static_cast<long long>(RAND_MAX) + 1);
    return static_cast<int>(scaled);
}
}

int Random_Int(int n)
{
    const float value = static_cast<float>(Roll_15_Bits()) * 3.0518509e-5f * static_cast<float>(n);
    if (value < 0.0f || value > static_cast<float>(n))
        std::cout << "SOMETHING IS FUCKED UP!!!!!" << std::endl;
    return static_cast<int>(value);
}
