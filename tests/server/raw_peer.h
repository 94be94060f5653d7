#pragma once
// A bare ENet peer that speaks the wire by hand, for the hostile-client tests: it sends whatever
// bytes it is given on channel 0 and reports the reason the server gives when it sends it away.
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

struct _ENetHost;
struct _ENetPeer;

class Raw_Peer {
public:
    // Connects from the address from (any 127.x.y.z is this machine) with transport version 1
    // and sends 24 + "0_488\0" first, as the client layer does.
    explicit Raw_Peer(uint16_t port, const char* from = "127.0.0.1",
                      std::chrono::milliseconds limit = std::chrono::seconds(5));
    ~Raw_Peer();

    void Send(const std::vector<uint8_t>& bytes, bool reliable = true);
    // Says goodbye at once, without waiting for anything on its way.
    void Leave();
    // Services the connection until the server disconnects us (answers its reason) or the time
    // is up (nothing). Packets from the server are counted in received.
    std::optional<uint32_t> Wait_For_Disconnect(std::chrono::milliseconds limit = std::chrono::seconds(5));
    bool Connected() const { return connected; }
    // Lets the peer's outgoing queue drain.
    void Service(std::chrono::milliseconds span);

    size_t received = 0;

private:
    _ENetHost* host = nullptr;
    _ENetPeer* peer = nullptr;
    bool connected = false;
    std::optional<uint32_t> reason;
};

// Connection attempts from one address that never finish their handshake: the server answers
// each, and nothing here ever acknowledges the answer. They end with the object.
class Half_Open_Handshakes {
public:
    Half_Open_Handshakes(uint16_t port, const char* from, int count);
    ~Half_Open_Handshakes();

private:
    _ENetHost* host = nullptr;
};
