/*
 * GetTime reads whichever Clock_Source is current: the steady system clock until Set_Clock_Source
 * replaces it, and again after a null.
 */
#include "net/clock.h"

#include <chrono>

namespace {
const System_Clock system_clock;
const Clock_Source* current_source = &system_clock;
}

uint32_t System_Clock::Now() const
{
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Milliseconds wrap after about 49.7 days.
    return static_cast<uint32_t>(ms);
}

uint32_t GetTime()
{
    return current_source->Now();
}

void Set_Clock_Source(const Clock_Source* source)
{
    current_source = source ? source : &system_clock;
}

const Clock_Source& Current_Clock_Source()
{
    return *current_source;
}
