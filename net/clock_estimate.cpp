/*
 * Keeps the latest pongs in a ring and answers with the clock offset of the one with the shortest
 * round trip.
 */
#include "net/clock_estimate.h"

void Clock_Estimate::Add_Pong(uint32_t echoed, uint32_t replier_clock, uint32_t now)
{
    uint32_t round_trip = now - echoed;
    // Unsigned wraparound is harmless here: echoed 100, replier 1000, now 140 give round trip 40
    // and offset 1000 + 20 - 140 = 880.
    samples[next] = Sample{round_trip, replier_clock + round_trip / 2 - now};
    next = (next + 1) % samples.size();
    if (count < samples.size())
        ++count;
    last_round_trip = round_trip;
}

uint32_t Clock_Estimate::Offset() const
{
    if (count == 0)
        return 0;
    // Oldest to newest, so that among equal round trips the newest wins.
    size_t oldest = count < samples.size() ? 0 : next;
    const Sample* best = &samples[oldest];
    for (size_t i = 1; i < count; ++i) {
        const Sample& sample = samples[(oldest + i) % samples.size()];
        if (sample.round_trip <= best->round_trip)
            best = &sample;
    }
    return best->offset;
}
