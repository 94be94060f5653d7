#include "net/transport_client.h"

#include "net/bit_stream.h"
#include "net/transport_host.h"
#include "net/transport_wire.h"

Transport_Client::Transport_Client() : Transport_Client(Game_Time_Clock()) {}

Transport_Client::Transport_Client(const Clock_Source& clock)
    : host(std::make_unique<Transport_Host>(Transport_Host::Role::CLIENT, clock))
{
    host->Set_Pinging(false);
}

Transport_Client::~Transport_Client() = default;

bool Transport_Client::Connect(const char* host_name, uint16_t server_port, uint16_t client_port,
                               uint32_t, int)
{
    server_host = host_name ? host_name : "";
    // Each connection on a socket of its own: a server whose goodbye to the last one was not
    // acknowledged in time sends it again to the old socket, and ENet would take it for the end
    // of the new attempt (a connecting peer has no session yet to tell the two apart).
    if (host->Is_Open())
        host->Close(DISCONNECT_ON_PURPOSE);
    if (!host->Open(local_address, client_port, 1))
        return false;
    server = host->Connect(server_host, server_port);
    return server != UNASSIGNED_PLAYER_ID;
}

void Transport_Client::Disconnect(uint32_t block_ms)
{
    if (server != UNASSIGNED_PLAYER_ID)
        host->Close_Peer_And_Wait(server, DISCONNECT_ON_PURPOSE, block_ms);
    server = UNASSIGNED_PLAYER_ID;
}

bool Transport_Client::Send(const Bit_Stream& stream, int priority, int reliability, int channel)
{
    return Send(stream.Data(), stream.Length_In_Bytes(), priority, reliability, channel);
}

bool Transport_Client::Send(const uint8_t* data, size_t length, int priority, int reliability,
                            int channel)
{
    return host->Send(server, data, length, priority, reliability, channel);
}

Packet* Transport_Client::Receive()
{
    return host->Receive();
}

void Transport_Client::DeallocatePacket(Packet* packet)
{
    Transport_Host::Deallocate(packet);
}

bool Transport_Client::Wait(uint32_t timeout_ms)
{
    return host->Wait(timeout_ms);
}

void Transport_Client::StartOccasionalPing()
{
    host->Set_Pinging(true);
}

void Transport_Client::Drop_Connection()
{
    host->Drop_Peer(server);
}

bool Transport_Client::IsConnected() const
{
    return host->Is_Connected(server);
}

uint32_t Transport_Client::GetLastPing() const
{
    return host->Last_Ping(server);
}

void Transport_Client::SetStaticClientData(Peer_Id peer, const char* data, size_t length)
{
    if (peer != UNASSIGNED_PLAYER_ID)
        return;
    const auto* bytes = reinterpret_cast<const uint8_t*>(data);
    host->Set_Static_Data(std::vector<uint8_t>(bytes, bytes + (data ? length : 0)));
}

bool Transport_Client::Has_Clock_Estimate() const
{
    return host->Clock_Offset(server).has_value();
}
