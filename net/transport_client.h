#pragma once
// The client side of the transport (wire in transport_wire.h): one connection to a server.
// Connect returns at once; the connection is made in the background and announced by a packet
// 18 from Receive, after the static data went out as the first packet.
#include "net/packet.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class Bit_Stream;
class Clock_Source;
class Transport_Host;

class Transport_Client {
public:
    // The host's clock for pings and time stamps; by default the game's GetTime().
    Transport_Client();
    explicit Transport_Client(const Clock_Source& clock);
    ~Transport_Client();
    Transport_Client(const Transport_Client&) = delete;
    Transport_Client& operator=(const Transport_Client&) = delete;

    // Starts a connection attempt to host:server_port from client_port (0: any free port).
    // An attempt that never succeeds hands nothing to Receive; IsConnected stays false.
    // The last two arguments are kept for the call's shape and not used.
    // The socket binds to the local address set by Set_Local_Address, any address by default.
    bool Connect(const char* host, uint16_t server_port, uint16_t client_port, uint32_t unused,
                 int thread_sleep_ms);
    // The local address the next Connect binds its socket to ("" any): programs that run many
    // connections on one machine keep them on a loopback address of their own.
    void Set_Local_Address(const std::string& address) { local_address = address; }
    // Tells the server we leave (it sees 21) and waits up to block_ms for its acknowledgement.
    void Disconnect(uint32_t block_ms);
    // Gives up on the connection as the transport does on a silent server: Receive then hands
    // over 22 and IsConnected answers false.
    void Drop_Connection();

    // Refused (false) when not connected, for a channel other than 0, a reliability outside
    // 0..4, or a packet over 65536 bytes.
    bool Send(const Bit_Stream& stream, int priority, int reliability, int channel);
    bool Send(const uint8_t* data, size_t length, int priority, int reliability, int channel);

    Packet* Receive();
    void DeallocatePacket(Packet* packet);
    // Waits up to timeout_ms until Receive has a packet (on the socket, from this thread); true
    // when it has.
    bool Wait(uint32_t timeout_ms);

    void StartOccasionalPing();
    bool IsConnected() const;
    // Round trip of the latest clock pong in ms (0 before the first).
    uint32_t GetLastPing() const;
    // The bytes announced to the server when the connection is made (for this client only:
    // peer must be UNASSIGNED_PLAYER_ID).
    void SetStaticClientData(Peer_Id peer, const char* data, size_t length);

    // The host text of the latest Connect.
    const std::string& Server_Host() const { return server_host; }
    // The server's clock minus ours, once a pong has measured it.
    bool Has_Clock_Estimate() const;

private:
    std::unique_ptr<Transport_Host> host;
    std::string server_host;
    std::string local_address;
    Peer_Id server = UNASSIGNED_PLAYER_ID;
};
