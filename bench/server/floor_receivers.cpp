// The listeners of enet_broadcast_floor: COUNT connections over the game's own transport in one
// process, each with its socket (on LOCAL_ADDRESS) and its service thread, taken in turn every
// 5 ms as zorva-bot takes its bots, so that they wait on their sockets and wake as the bots do (on
// loopback the sender pays for waking them). What arrives is taken and dropped.
//   floor_receivers SERVER_ADDRESS PORT COUNT LOCAL_ADDRESS    runs until SIGTERM/SIGINT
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
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s SERVER_ADDRESS PORT COUNT LOCAL_ADDRESS\n", argv[0]);
        return 2;
    }
    const char* server = argv[1];
    const uint16_t port = uint16_t(std::atoi(argv[2]));
    const int count = std::max(1, std::atoi(argv[3]));
    std::signal(SIGTERM, Request_Stop);
    std::signal(SIGINT, Request_Stop);
    std::vector<std::unique_ptr<Transport_Client>> clients;
    for (int i = 0; i < count; ++i) {
        clients.push_back(std::make_unique<Transport_Client>());
        clients.back()->Set_Local_Address(argv[4]);
        if (!clients.back()->Connect(server, port, 0, 0, 0)) {
            std::fprintf(stderr, "floor_receivers: cannot connect from %s to %s port %u\n", argv[4], server, unsigned(port));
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
