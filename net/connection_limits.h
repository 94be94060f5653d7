#pragma once
// What one source address may do to a server's host before any game message: ENet gives every
// connection attempt a peer slot at once and holds it through the handshake for seconds, so
// handshakes never finished could fill every slot. The host drops, before ENet sees them, the
// attempts of an address over its rate or with per_address peers (handshakes included) already.
#include <cstdint>
#include <string>

struct Connection_Limits {
    uint32_t per_address = 0;         // 0: no cap
    uint32_t attempts_per_second = 0; // 0: no limit
    uint32_t trusted_address = 0;     // IPv4, host order; held to neither (0: none)
};

// Connection attempts dropped from one address since the last Take_Refused_Connects.
struct Refused_Connects {
    std::string address; // "a.b.c.d"
    uint32_t over_rate = 0, over_cap = 0;
};
