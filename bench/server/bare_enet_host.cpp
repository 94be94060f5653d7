/*
 * Brings ENet up, opens a listening host and takes both down again. The signal handler only sets a
 * flag, which the caller's loop polls through Stop_Requested. A failed open undoes its own
 * initialisation, so Close_Bare_Enet_Host is for a host that was returned.
 */
#include "bare_enet_host.h"

#include "net/transport_wire.h"

#include <enet/enet.h>

#include <csignal>
#include <cstdio>

namespace {
volatile std::sig_atomic_t stop_requested = 0;
void Request_Stop(int)
{
    stop_requested = 1;
}
} // namespace

ENetHost* Open_Bare_Enet_Host(const char* bind_address, size_t slots, const char* program)
{
    if (enet_initialize() != 0) {
        std::fprintf(stderr, "%s: enet_initialize failed\n", program);
        return nullptr;
    }
    ENetAddress address{};
    address.port = 0;
    ENetHost* host = enet_address_set_host_ip(&address, bind_address) == 0
                         ? enet_host_create(&address, slots, TRANSPORT_CHANNEL_COUNT, 0, 0)
                         : nullptr;
    if (!host) {
        std::fprintf(stderr, "%s: cannot listen on %s\n", program, bind_address);
        enet_deinitialize();
        return nullptr;
    }
    host->maximumPacketSize = MAXIMUM_PACKET_SIZE;
    std::signal(SIGTERM, Request_Stop);
    std::signal(SIGINT, Request_Stop);
    std::printf("port %u\n", unsigned(host->address.port));
    // Into a pipe, stdout is block buffered: unflushed, the port line would not reach a parent
    // waiting for it.
    std::fflush(stdout);
    return host;
}

bool Stop_Requested()
{
    return stop_requested != 0;
}

void Close_Bare_Enet_Host(ENetHost* host)
{
    enet_host_destroy(host);
    enet_deinitialize();
}
