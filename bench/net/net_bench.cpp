// The cost of our transport over raw ENet for one request and its echo on loopback (the same
// 18-byte move message, reliable, flushed at once), and of writing and reading the two messages
// the client sends most: the move order and the shot.
#include "net/bit_reader.h"
#include "net/bit_stream.h"
#include "net/message_catalogue.h"
#include "net/packet.h"
#include "net/transport_client.h"
#include "net/transport_server.h"

#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr size_t SERVER_PEER_SLOTS = 255 + 1;

std::vector<uint8_t> Move_Message()
{
    Bit_Stream stream;
    std::string error;
    Build_Player_Moving(stream, 1000, 100, 200, 300, 400, error);
    return stream.Bytes();
}

// Both ends wait on their sockets as raw ENet's enet_host_service does below, a millisecond at
// a time.
template <typename Host>
Packet* Wait_For_Packet(Host& host)
{
    for (;;) {
        if (Packet* packet = host.Receive())
            return packet;
        host.Wait(1);
    }
}

void BM_Round_Trip_Our_Transport(benchmark::State& state)
{
    Transport_Server server;
    server.Start("127.0.0.1", 0);
    Transport_Client client;
    client.Connect("127.0.0.1", server.Port(), 0, 0, 0);
    client.DeallocatePacket(Wait_For_Packet(client)); // 18
    server.DeallocatePacket(Wait_For_Packet(server)); // 19
    server.DeallocatePacket(Wait_For_Packet(server)); // 24 + static data

    std::atomic<bool> running{true};
    std::thread echo([&] {
        while (running) {
            if (Packet* packet = server.Receive()) {
                server.Send(packet->data, packet->length, HIGH_PRIORITY, RELIABLE_ORDERED, 0, packet->sender);
                server.DeallocatePacket(packet);
            } else {
                server.Wait(1);
            }
        }
    });
    std::vector<uint8_t> message = Move_Message();
    for (auto _ : state) {
        client.Send(message.data(), message.size(), HIGH_PRIORITY, RELIABLE_ORDERED, 0);
        Packet* reply = Wait_For_Packet(client);
        benchmark::DoNotOptimize(reply->data[0]);
        client.DeallocatePacket(reply);
    }
    running = false;
    echo.join();
}
BENCHMARK(BM_Round_Trip_Our_Transport)->UseRealTime();

void BM_Round_Trip_Raw_Enet(benchmark::State& state)
{
    enet_initialize();
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = 0;
    // A server host as the wire asks for: room for 255 peers and one more to be told "server
    // full". ENet walks every slot of a host at each send and service call, so a smaller host
    // would not be doing a game server's work.
    ENetHost* server = enet_host_create(&address, SERVER_PEER_SLOTS, 2, 0, 0);
    ENetHost* client = enet_host_create(nullptr, 1, 2, 0, 0);
    address.port = server->address.port;
    ENetPeer* peer = enet_host_connect(client, &address, 2, 1);

    std::atomic<bool> running{true};
    std::thread echo([&] {
        ENetEvent event;
        while (running) {
            if (enet_host_service(server, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
                ENetPacket* packet = event.packet;
                enet_peer_send(event.peer, 0, enet_packet_create(packet->data, packet->dataLength, ENET_PACKET_FLAG_RELIABLE));
                enet_host_flush(server);
                enet_packet_destroy(packet);
            }
        }
    });
    ENetEvent event;
    while (!(enet_host_service(client, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_CONNECT)) {
    }

    std::vector<uint8_t> message = Move_Message();
    for (auto _ : state) {
        enet_peer_send(peer, 0, enet_packet_create(message.data(), message.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(client);
        for (;;) {
            if (enet_host_service(client, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
                benchmark::DoNotOptimize(event.packet->data[0]);
                enet_packet_destroy(event.packet);
                break;
            }
        }
    }
    running = false;
    echo.join();
    enet_peer_disconnect_now(peer, 1);
    enet_host_destroy(client);
    enet_host_destroy(server);
}
BENCHMARK(BM_Round_Trip_Raw_Enet)->UseRealTime();

void BM_Write_Player_Moving(benchmark::State& state)
{
    std::string error;
    for (auto _ : state) {
        Bit_Stream stream;
        Build_Player_Moving(stream, 1000, 100.5f, 200.25f, 300.9f, 400.1f, error);
        benchmark::DoNotOptimize(stream.Data());
    }
}
BENCHMARK(BM_Write_Player_Moving);

void BM_Read_Player_Moving(benchmark::State& state)
{
    std::vector<uint8_t> bytes = Move_Message();
    for (auto _ : state) {
        Bit_Reader in(bytes.data(), bytes.size());
        Message_Header header;
        To_Server::Player_Moving move;
        bool read = Read_Header(in, header) && Read_Message(in, move);
        benchmark::DoNotOptimize(read);
        benchmark::DoNotOptimize(move);
    }
}
BENCHMARK(BM_Read_Player_Moving);

void BM_Write_Weapon_Fired(benchmark::State& state)
{
    for (auto _ : state) {
        Bit_Stream stream;
        Build_Weapon_Fired(stream, 1000, 1, 100.5f, 200.25f, 300.9f, 400.1f);
        benchmark::DoNotOptimize(stream.Data());
    }
}
BENCHMARK(BM_Write_Weapon_Fired);

void BM_Read_Weapon_Fired(benchmark::State& state)
{
    Bit_Stream stream;
    Build_Weapon_Fired(stream, 1000, 1, 100.5f, 200.25f, 300.9f, 400.1f);
    for (auto _ : state) {
        Bit_Reader in = stream.Reader();
        Message_Header header;
        To_Server::Weapon_Fired shot;
        bool read = Read_Header(in, header) && Read_Message(in, shot);
        benchmark::DoNotOptimize(read);
        benchmark::DoNotOptimize(shot);
    }
}
BENCHMARK(BM_Read_Weapon_Fired);

} // namespace

BENCHMARK_MAIN();
