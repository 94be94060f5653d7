/*
 * Serves wrapping 32-bit milliseconds from one replaceable source, whose pointer is never null,
 * and measures elapsed time by modular difference.
 */
#include "game/clock.h"

#include <chrono>

namespace {
const System_Clock system_clock;
const Clock_Source* current_source = &system_clock;
}

uint32_t System_Clock::Now() const
{
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<uint32_t>(ms);
}

uint32_t GetTime()
{
    return current_source->Now();
}

uint32_t Elapsed_Since(uint32_t stamp, uint32_t now)
{
    // Unsigned subtraction survives the wrap: stamp 0xFFFFFFF0 and now 0x10 give 32. Differences
    // of 2^31 or more turn negative as signed and count as 0.
    const uint32_t elapsed = now - stamp;
    return static_cast<int32_t>(elapsed) > 0 ? elapsed : 0;
}

uint32_t Elapsed_Since(uint32_t stamp)
{
    return Elapsed_Since(stamp, GetTime());
}

void Set_Clock_Source(const Clock_Source* source)
{
    current_source = source ? source : &system_clock;
}

const Clock_Source& Current_Clock_Source()
{
    return *current_source;
}
