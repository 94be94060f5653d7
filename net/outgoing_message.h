#pragma once
// One message for a batch of sends: its bytes and the peers it goes to.
#include "net/packet.h"

#include <cstddef>
#include <cstdint>
#include <span>

struct Outgoing_Message {
    const uint8_t* data = nullptr;
    size_t length = 0;
    std::span<const Peer_Id> to;
};
