/*
 * Plays a client's side of a connection by stepping the in-process server until the recording link
 * has something for its peer. Packets still queued are read before the closing is told. The ended
 * flag, shared by reading and leaving, lets that closing be told once at most.
 */
#include "tests/server/link_client.h"

#include "game/clock.h"
#include "net/transport_wire.h"

std::optional<Bytes> Link_Client::Next(std::chrono::milliseconds limit)
{
    // A limit of zero still looks once, without a tick.
    return server.Step_Until([this]() -> std::optional<Bytes> {
        if (auto bytes = server.link.Take_Next(peer))
            return bytes;
        const auto closed = server.link.closed.find(peer);
        if (ended || closed == server.link.closed.end())
            return std::nullopt;
        ended = true;
        return Bytes{Disconnect_Event_Id(closed->second, true)};
    }, limit);
}

std::optional<uint32_t> Link_Client::Closed_With(std::chrono::milliseconds limit)
{
    return server.Step_Until([this]() -> std::optional<uint32_t> {
        const auto closed = server.link.closed.find(peer);
        return closed == server.link.closed.end() ? std::nullopt : std::optional<uint32_t>(closed->second);
    }, limit);
}

void Link_Client::Leave()
{
    if (ended || server.link.closed.count(peer))
        return;
    ended = true;
    // The transport reports the peer gone with its goodbye.
    server.link.Close_Peer(peer, DISCONNECT_ON_PURPOSE);
    server.Deliver(peer, {ID_DISCONNECTION_NOTIFICATION});
}

void Link_Client::Drain()
{
    // Each packet taken restarts the quiet time, at one packet a step.
    uint32_t heard_at = GetTime();
    server.Step_Until([&] {
        if (server.link.Take_Next(peer))
            heard_at = GetTime();
        return GetTime() - heard_at >= uint32_t(QUIET.count());
    });
}
