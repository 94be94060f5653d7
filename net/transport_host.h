#pragma once
// The ENet host under Transport_Client and Transport_Server (the wire is described in
// transport_wire.h). A service thread of its own keeps the connections alive, answers and sends
// clock pings and queues what arrives, so that the program may go seconds between two calls
// (a front-end screen) without its peers timing out. The program's own calls do not wait for
// that thread: a flushing send goes to the socket from the caller's thread, Receive services the
// host itself when nothing is queued, and Wait sleeps on the socket itself; while the program
// keeps calling them, the thread keeps off the socket and services nothing. Every call is safe
// from the game thread while the service thread runs; one mutex guards the ENet host and all
// peer state.
#include "net/address_rate.h"
#include "net/clock_estimate.h"
#include "net/connection_limits.h"
#include "net/outgoing_message.h"
#include "net/packet.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

struct _ENetHost;
struct _ENetPacket;
struct _ENetPeer;
class Clock_Source;

// A clock that reads the game's GetTime() at every call, whatever source is installed then.
const Clock_Source& Game_Time_Clock();

class Transport_Host {
public:
    enum class Role { CLIENT, SERVER };

    Transport_Host(Role role, const Clock_Source& clock);
    ~Transport_Host();
    Transport_Host(const Transport_Host&) = delete;
    Transport_Host& operator=(const Transport_Host&) = delete;

    // Creates the ENet host on (bind_host, port), empty bind_host meaning every address and port
    // 0 any free port, and starts the service thread. A server accepts at most max_connections
    // peers and answers the next ones with "server full".
    bool Open(const std::string& bind_host, uint16_t port, uint32_t max_connections);
    // Every peer is told reason at once, then the thread stops and the host goes.
    void Close(uint32_t reason);
    bool Is_Open() const { return host != nullptr; }
    uint16_t Port() const;

    // Client: starts a connection attempt (any earlier attempt or connection is dropped, with
    // what it left unread) and
    // answers the id the server will have, or UNASSIGNED_PLAYER_ID when it cannot start.
    Peer_Id Connect(const std::string& host_name, uint16_t port);
    void Set_Static_Data(std::vector<uint8_t> data);
    void Set_Pinging(bool on);

    // Server: from now on (see Connection_Limits).
    void Limit_Connections(const Connection_Limits& limits);
    // Server: a datagram of at least STATUS_QUERY_MIN bytes that begins with STATUS_QUERY is
    // answered on the same socket, before ENet sees it, with STATUS_ANSWER and answer(most),
    // never more bytes than the query had (nothing to amplify), and at most
    // STATUS_ANSWERS_PER_SECOND times a second to one address. answer runs on whichever thread
    // services the host, with the host held. Other datagrams that begin with STATUS_QUERY are
    // dropped.
    void Answer_Status_Queries(std::function<std::string(size_t most)> answer);
    std::vector<Refused_Connects> Take_Refused_Connects();

    bool Send(Peer_Id peer, const uint8_t* data, size_t length, int priority, int reliability,
              int channel);
    // One ENet packet for every listed peer (ENet counts its references); answers how many
    // peers took it.
    size_t Send(std::span<const Peer_Id> to, const uint8_t* data, size_t length, int priority,
                int reliability, int channel);
    // Every message to its peers in one hold of the host, then one flush: what a batch holds
    // for one peer leaves in as few datagrams as fit it. Answers how many sends were taken.
    size_t Send_And_Flush(std::span<const Outgoing_Message> messages, int reliability, int channel);
    // Asks the peer to leave with reason once what was sent to it has gone out. Its leaving is
    // not reported to the program: the program asked for it.
    void Close_Peer(Peer_Id peer, uint32_t reason);
    // Drops the peer at once as if it had gone silent: the program is told 22.
    void Drop_Peer(Peer_Id peer);
    // Close_Peer, then waits up to wait_ms for the goodbye to be acknowledged before dropping
    // the peer outright.
    void Close_Peer_And_Wait(Peer_Id peer, uint32_t reason, uint32_t wait_ms);
    // Sends everything queued now, instead of with the next service call.
    void Flush();

    Packet* Receive();
    // Waits up to timeout_ms, on the socket and from the calling thread, until Receive has
    // something; true when it has.
    bool Wait(uint32_t timeout_ms);
    // The same until a moment of the steady clock, to the microsecond.
    bool Wait_Until(std::chrono::steady_clock::time_point deadline);
    static void Deallocate(Packet* packet);

    bool Is_Connected(Peer_Id peer) const;
    std::vector<Peer_Id> Connected_Peers() const;
    uint32_t Last_Ping(Peer_Id peer) const;
    std::optional<uint32_t> Clock_Offset(Peer_Id peer) const;
    std::vector<uint8_t> Static_Data(Peer_Id peer) const;
    // "a.b.c.d:port", from the peer's connect event until the program has taken its last event
    // (a peer that left at once is still named in the lines about its leaving).
    std::string Peer_Address(Peer_Id peer) const;

private:
    struct Peer_State {
        _ENetPeer* peer = nullptr;
        bool accepted = false; // the connection stands and the program was told of it
        bool closing = false;  // we asked it to leave
        Clock_Estimate clock;
        std::optional<uint32_t> last_ping_sent;
        uint32_t connected_at = 0; // ENet's clock, for the silence test until the first ack
        std::vector<uint8_t> static_data;
    };

    void Run();
    void Service();
    // Service from a program call (Receive, Wait): the service thread need not stand in.
    void Service_For_Program();
    void Wake_Waiters();
    // ENet's hook on every datagram received; answers 1 to drop it unseen.
    static int Intercept(_ENetHost* host, struct _ENetEvent* event);
    // The status query (Answer_Status_Queries) in host's received datagram: answered or dropped.
    bool Takes_Status_Query();
    bool Refuses_Connect(uint32_t address);
    void Handle_Connect(_ENetPeer* peer, uint32_t data);
    void Handle_Receive(_ENetPeer* peer, uint8_t channel, const uint8_t* data, size_t length);
    void Handle_Disconnect(_ENetPeer* peer, uint32_t data);
    void Send_Clock_Pings();
    void Drop_Silent_Peers();
    size_t Send_Shared(std::span<const Peer_Id> to, const uint8_t* data, size_t length, uint32_t flags);
    void Send_Raw(_ENetPeer* peer, uint8_t channel, const std::vector<uint8_t>& bytes, uint32_t flags);
    void Queue(Peer_Id sender, const uint8_t* data, size_t length);
    void Queue_Event(Peer_Id sender, uint8_t id);
    Peer_Id Track(_ENetPeer* peer);
    // keep_address: the program is yet to be told of its leaving.
    void Forget(_ENetPeer* peer, bool keep_address = false);
    Peer_State* Find(Peer_Id id);
    const Peer_State* Find(Peer_Id id) const;
    Peer_Id Id_Of(_ENetPeer* peer) const;
    size_t Accepted_Count() const;

    const Role role;
    const Clock_Source& clock;
    _ENetHost* host = nullptr;
    uint32_t max_connections = 0;
    bool pinging;
    std::vector<uint8_t> static_data;

    mutable std::mutex mutex;
    std::map<Peer_Id, Peer_State> peers;
    // The same peers by id, side by side: a server looks up every recipient of every message.
    using Id_And_State = std::pair<Peer_Id, Peer_State*>;
    std::vector<Id_And_State> by_id;
    std::map<Peer_Id, std::string> addresses; // see Peer_Address
    Peer_Id next_id = 1;
    std::deque<Packet*> received;
    bool unflushed = false; // Service queued a send that has not gone out yet
    std::optional<uint32_t> chores_done_at; // ENet's clock when Service last tested for silence and pinged
    // ENet's clock before which no accepted peer can reach the silence limit (nothing: look at once).
    std::optional<uint32_t> silence_possible_at;
    // The accepted peers in the order of their next clock ping: a newcomer is due at once and goes
    // first, and every ping is followed by the next CLOCK_PING_INTERVAL_MS later at the back, so
    // the one due first is always at the front.
    std::deque<Peer_Id> ping_order;
    std::optional<uint32_t> program_serviced_at; // ENet's clock at the program's latest Service
    // Send_And_Flush: the slot its next batch is flushed from first; its packets, and the sends
    // to the slots before that one, kept to reuse their memory.
    size_t flush_from = 0;
    std::vector<_ENetPacket*> batch_packets;
    std::vector<std::pair<_ENetPeer*, _ENetPacket*>> deferred_sends;

    int wake_fd = -1;              // an eventfd: the service thread queued something for a waiter
    std::atomic<int> waiters{0};   // program threads in Wait, watching the socket themselves

    std::function<std::string(size_t)> status_answer;
    std::unique_ptr<Address_Rate> status_rate;

    Connection_Limits connection_limits;
    std::unique_ptr<Address_Rate> connect_rate;
    std::map<uint32_t, Refused_Connects> refused_connects;

    std::atomic<bool> stopping{false};
    std::thread service_thread;
};
