// The listeners of enet_broadcast_floor: COUNT connections over the game's own transport in one
// process, each with its socket and its service thread, taken in turn every 5 ms as zorva-bot
// takes its bots, so that they wait on their sockets and wake as the bots do (on loopback the
// sender pays for waking them). What arrives is taken and dropped.
//   floor_receivers PORT COUNT    runs until SIGTERM/SIGINT
#include "net/transport_client.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {
volatile std::sig_atomic_t stop_requested = 0;
void Request_Stop(int)
{
    stop_requested = 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PORT COUNT\n", argv[0]);
        return 2;
    }
    const uint16_t port = uint16_t(std::atoi(argv[1]));
    const int count = std::max(1, std::atoi(argv[2]));
    std::signal(SIGTERM, Request_Stop);
    std::signal(SIGINT, Request_Stop);
    std::vector<std::unique_ptr<Transport_Client>> clients;
    for (int i = 0; i < count; ++i) {
        clients.push_back(std::make_unique<Transport_Client>());
        if (!clients.back()->Connect("127.0.0.1", port, 0, 0, 0)) {
            std::fprintf(stderr, "floor_receivers: cannot connect to 127.0.0.1 port %u\n", unsigned(port));
            return 1;
        }
        clients.back()->StartOccasionalPing();
    }
    while (!stop_requested) {
        for (auto& client : clients)
            while (Packet* packet = client->Receive())
                client->DeallocatePacket(packet);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
}
