#pragma once
// Bounded waits for network tests: the next packet a host hands over, and a condition coming true.
#include "net/packet.h"
#include "tests/net/hex.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

// The next packet of a transport client or server within ms milliseconds, released with the host;
// null when none came.
template <typename Host>
std::shared_ptr<Packet> Next_Packet(Host& host, int ms = 3000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        if (Packet* packet = host.Receive())
            return std::shared_ptr<Packet>(packet, [&host](Packet* p) { host.DeallocatePacket(p); });
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < deadline);
    return nullptr;
}

inline std::string Hex_Of(const std::shared_ptr<Packet>& packet)
{
    return packet ? Hex(packet->data, packet->length) : "(nothing)";
}

template <typename Predicate>
bool Eventually(Predicate predicate, int ms = 3000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
