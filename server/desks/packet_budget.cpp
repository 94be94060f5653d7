/*
 * Take first refills both buckets for the time gone by, then charges both or neither, so a refused
 * packet costs nothing.
 */
#include "server/desks/packet_budget.h"

#include <algorithm>

Packet_Budget::Packet_Budget(Packet_Budget_Limits limits, uint64_t now_ms)
    : limits(limits), last_ms(now_ms), packets(limits.packets_per_second), bytes(limits.bytes_per_second)
{
}

bool Packet_Budget::Take(uint64_t now_ms, uint32_t size)
{
    // With the default limits, 500 ms adds 30 packets and 8192 bytes; an equal or earlier clock
    // adds nothing.
    if (now_ms > last_ms) {
        const double seconds = double(now_ms - last_ms) / 1000.0;
        packets = std::min<double>(limits.packets_per_second, packets + seconds * limits.packets_per_second);
        bytes = std::min<double>(limits.bytes_per_second, bytes + seconds * limits.bytes_per_second);
        last_ms = now_ms;
    }
    if (packets < 1.0 || bytes < double(size))
        return false;
    packets -= 1.0;
    bytes -= double(size);
    return true;
}
