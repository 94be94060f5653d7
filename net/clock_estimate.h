#pragma once
// What one side knows of the other side's clock, from the pongs to its own clock pings: the
// round trip of the latest pong and the offset (their clock - ours) measured by the pong with
// the smallest round trip among the latest few, the one least skewed by queueing.
#include "net/transport_wire.h"

#include <array>
#include <cstddef>
#include <cstdint>

class Clock_Estimate {
public:
    // A pong that echoes our ping's clock value, carrying the replier's clock, seen at now.
    void Add_Pong(uint32_t echoed, uint32_t replier_clock, uint32_t now);

    bool Has_Estimate() const { return count > 0; }
    uint32_t Last_Round_Trip() const { return last_round_trip; } // 0 before the first pong
    uint32_t Offset() const;                                     // 0 before the first pong

private:
    struct Sample {
        uint32_t round_trip;
        uint32_t offset;
    };
    std::array<Sample, CLOCK_SAMPLES_KEPT> samples{};
    size_t count = 0;
    size_t next = 0;
    uint32_t last_round_trip = 0;
};
