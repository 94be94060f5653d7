#pragma once
// The start and end of the benchmark's bare ENet floors: a host on the address given (any free
// port) with the transport's channels and largest packet, no bandwidth limit, announced as
// "port N" on standard output, and a stop on SIGTERM/SIGINT.
#include <cstddef>

struct _ENetHost;

// Nothing, with the reason on standard error, when ENet or the socket fails.
_ENetHost* Open_Bare_Enet_Host(const char* address, size_t slots, const char* program);
bool Stop_Requested();
void Close_Bare_Enet_Host(_ENetHost* host);
