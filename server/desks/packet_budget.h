#pragma once
// How much one peer may send: a bucket of packets and one of bytes, refilled every millisecond
// at a per-second rate, up to one second's worth. The game's own client sends a few packets a
// second (moves at most twice, shots at most four times), so the budget leaves it ample room.
#include <cstdint>

struct Packet_Budget_Limits {
    uint32_t packets_per_second = 60;
    uint32_t bytes_per_second = 16 * 1024;
};

class Packet_Budget {
public:
    explicit Packet_Budget(Packet_Budget_Limits limits = {}, uint64_t now_ms = 0);
    // Takes one packet of that size from the budget; false when it is spent.
    bool Take(uint64_t now_ms, uint32_t bytes);

private:
    Packet_Budget_Limits limits;
    uint64_t last_ms;
    double packets, bytes;
};
