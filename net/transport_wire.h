#pragma once
// The transport's wire over ENet, the same for every program of the project (client, server,
// bots, test peers), so any of them can talk to any other.
//
// Hosts: the server has 2 channels and at most 255 peers; a client has 1 outgoing peer and 2
// channels. The connect data value is the transport version (1); a server disconnects any other
// version with reason 3. Packets are at most 65536 bytes; a silent peer is dropped within 10 s.
//
// Channel 0, application packets: one ENet packet is one message, verbatim. Its first byte is a
// message id, or 23 (ID_TIMESTAMP), a u32 little-endian time stamp and then the message id. The
// receiving layer rewrites that stamp from the sender's clock to its own
// (local = remote - offset, wrapping) before handing the packet on.
//   reliability 0 -> ENET_PACKET_FLAG_UNSEQUENCED, 1 -> no flags (sequenced unreliable),
//   2, 3, 4 -> ENET_PACKET_FLAG_RELIABLE. Priorities 0 and 1 are flushed at once, 2 and 3 leave
//   with the next service.
//   First packet of a client, right after its connect event: byte 24 + its static data, reliable.
//   The server keeps the data for that peer and hands the program the packet as it came.
//
// Channel 1, clock pings (never handed to the program), unreliable:
//   offset size field
//   0      1    1 CLOCK_PING
//   1      4    u32 sender's clock
//   --
//   0      1    2 CLOCK_PONG (sent at once in answer to a ping)
//   1      4    u32 the ping's clock value
//   5      4    u32 replier's clock
//   On a pong: rtt = now - echoed; offset = replier + rtt / 2 - now. Any other first byte, or a
//   packet too short for its kind, is dropped.
//
// Connection events reach the program as one-byte packets: 18 client connected (after the static
// data went out), 19 server: new peer, 20 client: server full (reason 2), 21 the other side left
// on purpose (reason 1), 22 timed out or any other reason. Disconnect reasons are the ENet
// disconnect data: 1 on purpose, 2 server full, 3 refused.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

constexpr uint32_t TRANSPORT_VERSION = 1;
// The port the client connects to, and the server's and the bot's default.
constexpr uint16_t SERVER_PORT = 50000;
// The game version a client announces in its static data, and the one a server accepts by default.
constexpr char CLIENT_VERSION[] = "0_488";
constexpr size_t TRANSPORT_CHANNEL_COUNT = 2;
constexpr uint8_t APPLICATION_CHANNEL = 0;
constexpr uint8_t CLOCK_CHANNEL = 1;
constexpr size_t MAXIMUM_PACKET_SIZE = 65536;
constexpr uint32_t MAXIMUM_SERVER_PEERS = 255;
// ENet's own time-out only looks at a dead peer when it resends, at doubling intervals, which
// can let 15 s pass. So a peer we have heard nothing from (ENet pings every 500 ms, so a live
// one is heard twice a second) for this long is dropped by us, well within 10 s.
constexpr uint32_t PEER_SILENCE_LIMIT_MS = 8000;
constexpr uint32_t PEER_TIMEOUT_MINIMUM_MS = 5000;
constexpr uint32_t PEER_TIMEOUT_MAXIMUM_MS = 9500;
constexpr uint32_t CLOCK_PING_INTERVAL_MS = 1000;
constexpr size_t CLOCK_SAMPLES_KEPT = 8;

enum Disconnect_Reason : uint32_t {
    DISCONNECT_ON_PURPOSE = 1,
    DISCONNECT_SERVER_FULL = 2,
    DISCONNECT_REFUSED = 3,
};

enum Clock_Message_Kind : uint8_t {
    CLOCK_PING = 1,
    CLOCK_PONG = 2,
};

struct Clock_Message {
    Clock_Message_Kind kind;
    uint32_t sent_clock;     // ping: the sender's clock; pong: the echoed ping value
    uint32_t replier_clock;  // pong only
};

std::vector<uint8_t> Make_Clock_Ping(uint32_t now);
std::vector<uint8_t> Make_Clock_Pong(uint32_t echoed, uint32_t now);
std::optional<Clock_Message> Read_Clock_Message(const uint8_t* data, size_t length);

// ENet packet flags for a reliability value, or nothing for a value outside 0..4.
std::optional<uint32_t> Enet_Flags_For_Reliability(int reliability);
bool Priority_Flushes_At_Once(int priority);

// The event packet id for a disconnect seen by this side with the ENet disconnect data.
uint8_t Disconnect_Event_Id(uint32_t reason, bool seen_by_client);

// Rewrites the stamp of a time-stamped packet (first byte 23, at least 5 bytes) from the
// sender's clock to ours; any other packet is left alone.
void Rewrite_Time_Stamp(uint8_t* data, size_t length, uint32_t offset);
