#include "net/transport_host.h"

#include "game/clock.h"
#include "net/status_query.h"
#include "net/transport_wire.h"

#include <enet/enet.h>
#include <enet/time.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// How long the service thread sleeps when nothing arrives: the longest delay of a low-priority
// send and the grain of the clock pings. It sleeps on the socket only while no program thread
// waits on it, so that an arrival wakes the thread that wants it.
constexpr uint32_t SERVICE_WAIT_MS = 5;
// Slots beyond the server's limit, so that peers over it can still be told "server full".
constexpr size_t SPARE_SERVER_SLOTS = 16;

void Initialise_Enet_Once()
{
    static const bool initialised = [] {
        if (enet_initialize() != 0)
            return false;
        std::atexit(enet_deinitialize);
        return true;
    }();
    (void)initialised;
}

// The host whose service call is running on this thread, for ENet's intercept hook.
thread_local Transport_Host* servicing = nullptr;

uint64_t Steady_Ms()
{
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

Peer_Id Id_In(ENetPeer* peer)
{
    return static_cast<Peer_Id>(reinterpret_cast<uintptr_t>(peer->data));
}

class Following_Clock final : public Clock_Source {
public:
    uint32_t Now() const override { return GetTime(); }
};

} // namespace

const Clock_Source& Game_Time_Clock()
{
    static const Following_Clock clock;
    return clock;
}

Transport_Host::Transport_Host(Role role, const Clock_Source& clock)
    : role(role), clock(clock), pinging(role == Role::SERVER)
{
    Initialise_Enet_Once();
}

Transport_Host::~Transport_Host()
{
    Close(DISCONNECT_ON_PURPOSE);
}

bool Transport_Host::Open(const std::string& bind_host, uint16_t port, uint32_t limit)
{
    if (host)
        return false;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    if (!bind_host.empty() && enet_address_set_host_ip(&address, bind_host.c_str()) != 0 &&
        enet_address_set_host(&address, bind_host.c_str()) != 0)
        return false;
    size_t slots = 1;
    if (role == Role::SERVER)
        slots = std::min<size_t>(size_t{limit} + SPARE_SERVER_SLOTS, ENET_PROTOCOL_MAXIMUM_PEER_ID);
    bool bind = role == Role::SERVER || port != 0 || !bind_host.empty();
    host = enet_host_create(bind ? &address : nullptr, slots, TRANSPORT_CHANNEL_COUNT, 0, 0);
    if (!host)
        return false;
    host->maximumPacketSize = MAXIMUM_PACKET_SIZE;
    wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_fd < 0) {
        enet_host_destroy(host);
        host = nullptr;
        return false;
    }
    if (role == Role::SERVER)
        host->intercept = Intercept;
    max_connections = limit;
    stopping = false;
    service_thread = std::thread([this] { Run(); });
    return true;
}

void Transport_Host::Close(uint32_t reason)
{
    if (!host)
        return;
    stopping = true;
    service_thread.join();
    for (auto& [id, state] : peers)
        if (state.peer->state != ENET_PEER_STATE_DISCONNECTED)
            enet_peer_disconnect_now(state.peer, reason);
    peers.clear();
    by_id.clear();
    ping_order.clear();
    addresses.clear();
    enet_host_destroy(host);
    host = nullptr;
    close(wake_fd);
    wake_fd = -1;
    for (Packet* packet : received)
        delete packet;
    received.clear();
}

uint16_t Transport_Host::Port() const
{
    return host ? host->address.port : 0;
}

Peer_Id Transport_Host::Connect(const std::string& host_name, uint16_t port)
{
    ENetAddress address{};
    if (!host || host_name.empty() || enet_address_set_host(&address, host_name.c_str()) != 0)
        return UNASSIGNED_PLAYER_ID;
    address.port = port;
    std::lock_guard lock(mutex);
    for (auto& [id, state] : peers) {
        if (state.accepted)
            enet_peer_disconnect_now(state.peer, DISCONNECT_ON_PURPOSE);
        else
            enet_peer_reset(state.peer);
        state.peer->data = nullptr;
    }
    peers.clear();
    by_id.clear();
    ping_order.clear();
    addresses.clear();
    // What the dropped connection left unread (a goodbye the program never took) is not news
    // of the new one.
    for (Packet* packet : received)
        delete packet;
    received.clear();
    ENetPeer* peer = enet_host_connect(host, &address, TRANSPORT_CHANNEL_COUNT, TRANSPORT_VERSION);
    if (!peer)
        return UNASSIGNED_PLAYER_ID;
    Peer_Id id = Track(peer);
    enet_host_flush(host);
    return id;
}

void Transport_Host::Set_Static_Data(std::vector<uint8_t> data)
{
    std::lock_guard lock(mutex);
    static_data = std::move(data);
}

void Transport_Host::Set_Pinging(bool on)
{
    std::lock_guard lock(mutex);
    pinging = on;
}

bool Transport_Host::Send(Peer_Id id, const uint8_t* data, size_t length, int priority,
                          int reliability, int channel)
{
    return Send(std::span<const Peer_Id>(&id, 1), data, length, priority, reliability, channel) == 1;
}

size_t Transport_Host::Send(std::span<const Peer_Id> to, const uint8_t* data, size_t length,
                            int priority, int reliability, int channel)
{
    std::optional<uint32_t> flags = Enet_Flags_For_Reliability(reliability);
    if (!flags || channel != APPLICATION_CHANNEL || length > MAXIMUM_PACKET_SIZE)
        return 0;
    std::lock_guard lock(mutex);
    if (!host)
        return 0;
    const size_t accepted = Send_Shared(to, data, length, *flags);
    if (accepted > 0 && Priority_Flushes_At_Once(priority))
        enet_host_flush(host);
    return accepted;
}

size_t Transport_Host::Send_And_Flush(std::span<const Outgoing_Message> messages, int reliability, int channel)
{
    std::optional<uint32_t> flags = Enet_Flags_For_Reliability(reliability);
    if (!flags || channel != APPLICATION_CHANNEL)
        return 0;
    std::lock_guard lock(mutex);
    if (!host)
        return 0;
    // ENet flushes its peers in the order of their slots, some microseconds a datagram: always
    // from the first slot, the last to connect would hear everything last. The batch goes out in
    // two flushes, from a slot that moves on by one with every batch, and all of a peer's messages
    // go in the same one, so a peer still gets one datagram (as far as it holds them) and its
    // messages in order.
    const size_t first_slot = flush_from;
    flush_from = (flush_from + 1) % host->peerCount;
    batch_packets.clear();
    deferred_sends.clear();
    size_t accepted = 0;
    for (const Outgoing_Message& message : messages) {
        ENetPacket* packet =
            message.length <= MAXIMUM_PACKET_SIZE ? enet_packet_create(message.data, message.length, *flags) : nullptr;
        if (!packet)
            continue;
        // Held for the batch: ENet frees a packet whose last reference it sent unreliably, which
        // may be in the first flush.
        ++packet->referenceCount;
        batch_packets.push_back(packet);
        for (Peer_Id id : message.to) {
            const Peer_State* state = Find(id);
            if (!state || !state->accepted || state->closing)
                continue;
            if (size_t(state->peer - host->peers) < first_slot)
                deferred_sends.push_back({state->peer, packet});
            else if (enet_peer_send(state->peer, APPLICATION_CHANNEL, packet) == 0)
                ++accepted;
        }
    }
    enet_host_flush(host);
    for (auto [peer, packet] : deferred_sends)
        if (enet_peer_send(peer, APPLICATION_CHANNEL, packet) == 0)
            ++accepted;
    if (!deferred_sends.empty())
        enet_host_flush(host);
    for (ENetPacket* packet : batch_packets)
        if (--packet->referenceCount == 0)
            enet_packet_destroy(packet);
    return accepted;
}

// One ENet packet for all: each peer that takes it holds a reference, and ENet frees it after
// the last has sent (or had acknowledged) it.
size_t Transport_Host::Send_Shared(std::span<const Peer_Id> to, const uint8_t* data, size_t length, uint32_t flags)
{
    ENetPacket* packet = enet_packet_create(data, length, flags);
    if (!packet)
        return 0;
    size_t accepted = 0;
    for (Peer_Id id : to) {
        Peer_State* state = Find(id);
        if (state && state->accepted && !state->closing &&
            enet_peer_send(state->peer, APPLICATION_CHANNEL, packet) == 0)
            ++accepted;
    }
    if (packet->referenceCount == 0)
        enet_packet_destroy(packet);
    return accepted;
}

void Transport_Host::Flush()
{
    std::lock_guard lock(mutex);
    if (host)
        enet_host_flush(host);
}

void Transport_Host::Close_Peer(Peer_Id id, uint32_t reason)
{
    std::lock_guard lock(mutex);
    Peer_State* state = Find(id);
    if (!host || !state || state->closing)
        return;
    state->closing = true;
    if (state->accepted) {
        enet_peer_disconnect_later(state->peer, reason);
        enet_host_flush(host);
    } else {
        enet_peer_reset(state->peer);
        Forget(state->peer);
    }
}

void Transport_Host::Drop_Peer(Peer_Id id)
{
    std::lock_guard lock(mutex);
    Peer_State* state = Find(id);
    if (!host || !state)
        return;
    ENetPeer* peer = state->peer;
    enet_peer_reset(peer);
    Handle_Disconnect(peer, 0);
}

void Transport_Host::Close_Peer_And_Wait(Peer_Id id, uint32_t reason, uint32_t wait_ms)
{
    Close_Peer(id, reason);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard lock(mutex);
            if (!Find(id))
                return;
            Service_For_Program(); // the acknowledgement, at once
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::lock_guard lock(mutex);
    if (Peer_State* state = Find(id)) {
        enet_peer_reset(state->peer);
        Forget(state->peer);
    }
}

Packet* Transport_Host::Receive()
{
    std::lock_guard lock(mutex);
    if (received.empty() && host)
        Service_For_Program(); // what the socket holds now, without waiting for the service thread
    if (received.empty())
        return nullptr;
    Packet* packet = received.front();
    received.pop_front();
    const bool leaving = packet->length == 1 &&
                         (packet->data[0] == ID_DISCONNECTION_NOTIFICATION || packet->data[0] == ID_CONNECTION_LOST);
    if (leaving && !Find(packet->sender))
        addresses.erase(packet->sender);
    return packet;
}

bool Transport_Host::Wait(uint32_t timeout_ms)
{
    return Wait_Until(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms));
}

bool Transport_Host::Wait_Until(std::chrono::steady_clock::time_point deadline)
{
    if (!host)
        return false;
    using std::chrono::steady_clock;
    ++waiters;
    bool ready;
    {
        std::lock_guard lock(mutex);
        ready = !received.empty();
    }
    // Every Service drains what ENet has read, so until the socket holds something new there is
    // nothing to service: poll first (it answers at once when a datagram is already there).
    while (!ready) {
        const auto left = std::max(deadline - steady_clock::now(), steady_clock::duration::zero());
        const auto seconds = std::chrono::floor<std::chrono::seconds>(left);
        const timespec timeout{time_t(seconds.count()),
                               long(std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds).count())};
        pollfd watched[2] = {{host->socket, POLLIN, 0}, {wake_fd, POLLIN, 0}};
        if (ppoll(watched, 2, &timeout, nullptr) > 0 && (watched[1].revents & POLLIN)) {
            uint64_t count;
            (void)!read(wake_fd, &count, sizeof count);
        }
        {
            std::lock_guard lock(mutex);
            if (received.empty())
                Service_For_Program();
            ready = !received.empty();
        }
        if (left == steady_clock::duration::zero() || steady_clock::now() >= deadline)
            break;
    }
    --waiters;
    return ready;
}

void Transport_Host::Service_For_Program()
{
    Service();
    program_serviced_at = host->serviceTime;
}

void Transport_Host::Wake_Waiters()
{
    if (waiters > 0) {
        const uint64_t one = 1;
        (void)!write(wake_fd, &one, sizeof one);
    }
}

void Transport_Host::Deallocate(Packet* packet)
{
    delete packet;
}

bool Transport_Host::Is_Connected(Peer_Id id) const
{
    std::lock_guard lock(mutex);
    const Peer_State* state = Find(id);
    return state && state->accepted && !state->closing;
}

std::vector<Peer_Id> Transport_Host::Connected_Peers() const
{
    std::lock_guard lock(mutex);
    std::vector<Peer_Id> ids;
    for (const auto& [id, state] : peers)
        if (state.accepted && !state.closing)
            ids.push_back(id);
    return ids;
}

uint32_t Transport_Host::Last_Ping(Peer_Id id) const
{
    std::lock_guard lock(mutex);
    const Peer_State* state = Find(id);
    return state ? state->clock.Last_Round_Trip() : 0;
}

std::optional<uint32_t> Transport_Host::Clock_Offset(Peer_Id id) const
{
    std::lock_guard lock(mutex);
    const Peer_State* state = Find(id);
    if (!state || !state->clock.Has_Estimate())
        return std::nullopt;
    return state->clock.Offset();
}

std::vector<uint8_t> Transport_Host::Static_Data(Peer_Id id) const
{
    std::lock_guard lock(mutex);
    const Peer_State* state = Find(id);
    return state ? state->static_data : std::vector<uint8_t>{};
}

std::string Transport_Host::Peer_Address(Peer_Id id) const
{
    std::lock_guard lock(mutex);
    auto found = addresses.find(id);
    return found == addresses.end() ? "" : found->second;
}

// While the program keeps calling Receive or Wait, those service the host and the thread keeps
// off the socket: two threads woken by one datagram would fight over the lock and hand the packet
// across. It stands in when the program has not serviced the host for SERVICE_WAIT_MS, and then
// also watches the socket, unless a program thread waits on it.
void Transport_Host::Run()
{
    bool datagram_waits = false;
    while (!stopping) {
        bool stand_in = false;
        // A lock the program holds is a program at work: waiting for it would only queue the
        // program's next calls behind this thread.
        if (std::unique_lock lock(mutex, std::try_to_lock); lock.owns_lock()) {
            stand_in = datagram_waits || !program_serviced_at ||
                       ENET_TIME_DIFFERENCE(enet_time_get(), *program_serviced_at) >= SERVICE_WAIT_MS;
            if (stand_in) {
                const size_t queued = received.size();
                Service();
                if (received.size() > queued)
                    Wake_Waiters();
            }
        }
        pollfd socket{host->socket, POLLIN, 0};
        datagram_waits = poll(&socket, stand_in && waiters == 0 ? 1 : 0, int(SERVICE_WAIT_MS)) > 0;
    }
}

void Transport_Host::Limit_Connections(const Connection_Limits& limits)
{
    std::lock_guard lock(mutex);
    connection_limits = limits;
    connect_rate = limits.attempts_per_second
                       ? std::make_unique<Address_Rate>(limits.attempts_per_second, 1000)
                       : nullptr;
}

std::vector<Refused_Connects> Transport_Host::Take_Refused_Connects()
{
    std::lock_guard lock(mutex);
    std::vector<Refused_Connects> taken;
    for (auto& [address, refused] : refused_connects)
        taken.push_back(std::move(refused));
    refused_connects.clear();
    return taken;
}

void Transport_Host::Answer_Status_Queries(std::function<std::string(size_t most)> answer)
{
    std::lock_guard lock(mutex);
    status_answer = std::move(answer);
    status_rate = std::make_unique<Address_Rate>(STATUS_ANSWERS_PER_SECOND, 1000);
}

bool Transport_Host::Takes_Status_Query()
{
    const size_t length = host->receivedDataLength;
    const auto* data = static_cast<const uint8_t*>(host->receivedData);
    if (!status_answer || length < STATUS_QUERY.size() ||
        std::memcmp(data, STATUS_QUERY.data(), STATUS_QUERY.size()) != 0)
        return false;
    if (length < STATUS_QUERY_MIN ||
        !status_rate->Take(ENET_NET_TO_HOST_32(host->receivedAddress.host), Steady_Ms()))
        return true;
    const std::string json = status_answer(length - STATUS_ANSWER.size());
    if (json.empty())
        return true;
    std::string answer(STATUS_ANSWER);
    answer += json;
    ENetBuffer buffer;
    buffer.data = answer.data();
    buffer.dataLength = answer.size();
    enet_socket_send(host->socket, &host->receivedAddress, &buffer, 1);
    return true;
}

int Transport_Host::Intercept(ENetHost* host, ENetEvent*)
{
    if (!servicing || host != servicing->host)
        return 0;
    if (servicing->Takes_Status_Query())
        return 1;
    if (host->receivedDataLength < sizeof(enet_uint16))
        return 0;
    enet_uint16 peer_id = 0;
    std::memcpy(&peer_id, host->receivedData, sizeof peer_id);
    peer_id = ENET_NET_TO_HOST_16(peer_id) & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    // Only a connection attempt is addressed to no peer.
    if (peer_id != ENET_PROTOCOL_MAXIMUM_PEER_ID)
        return 0;
    return servicing->Refuses_Connect(ENET_NET_TO_HOST_32(host->receivedAddress.host)) ? 1 : 0;
}

bool Transport_Host::Refuses_Connect(uint32_t address)
{
    if (address == connection_limits.trusted_address && address != 0)
        return false;
    auto note = [&](uint32_t Refused_Connects::*count) {
        Refused_Connects& refused = refused_connects[address];
        if (refused.address.empty()) {
            ENetAddress shown{};
            shown.host = ENET_HOST_TO_NET_32(address);
            char ip[64] = "";
            enet_address_get_host_ip(&shown, ip, sizeof ip);
            refused.address = ip;
        }
        ++(refused.*count);
        return true;
    };
    if (connect_rate && !connect_rate->Take(address, Steady_Ms()))
        return note(&Refused_Connects::over_rate);
    if (connection_limits.per_address == 0)
        return false;
    uint32_t peers_there = 0;
    const enet_uint32 wire_address = ENET_HOST_TO_NET_32(address);
    for (size_t i = 0; i < host->peerCount; ++i) {
        const ENetPeer& peer = host->peers[i];
        peers_there += peer.state != ENET_PEER_STATE_DISCONNECTED && peer.address.host == wire_address;
    }
    return peers_there >= connection_limits.per_address ? note(&Refused_Connects::over_cap) : false;
}

// One service call reads every datagram the socket holds (up to ENet's batch of 256), sends
// their acknowledgements and makes their events; the rest of its events are taken from ENet's
// queue without going back to the socket, and the host is flushed only when handling them
// queued something. Every call to the socket, and every flush (a walk over all of a server's
// peer slots), is on the latency path.
void Transport_Host::Service()
{
    servicing = this;
    ENetEvent event;
    for (int got = enet_host_service(host, &event, 0); got > 0; got = enet_host_check_events(host, &event)) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            Handle_Connect(event.peer, event.data);
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            Handle_Receive(event.peer, event.channelID, event.packet->data, event.packet->dataLength);
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            Handle_Disconnect(event.peer, event.data);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
    // The silence test and the clock pings count in hundreds of milliseconds: once for every
    // millisecond of ENet's clock is enough, and keeps clock reads and walks over the peers off
    // a busy exchange's every call.
    if (chores_done_at != host->serviceTime) {
        chores_done_at = host->serviceTime;
        Drop_Silent_Peers();
        Send_Clock_Pings();
    }
    if (unflushed) {
        enet_host_flush(host);
        unflushed = false;
    }
}

// A peer is heard later and later, never earlier, and one accepted later than a look was heard
// later than any peer at that look: until the earliest limit found at the last look has come, no
// peer can have reached its own, and the peers are not looked at (a server's 255 every millisecond).
void Transport_Host::Drop_Silent_Peers()
{
    const uint32_t now = host->serviceTime;
    if (silence_possible_at && ENET_TIME_LESS(now, *silence_possible_at))
        return;
    silence_possible_at.reset();
    std::vector<ENetPeer*> silent;
    for (auto& [id, state] : peers) {
        if (!state.accepted)
            continue;
        // ENet stamps lastReceiveTime when the peer acknowledges something (its pings to us
        // and our pings to it both cause that twice a second); before the first, 0.
        uint32_t heard = state.peer->lastReceiveTime;
        if (heard == 0 || ENET_TIME_LESS(heard, state.connected_at))
            heard = state.connected_at;
        if (ENET_TIME_DIFFERENCE(now, heard) >= PEER_SILENCE_LIMIT_MS)
            silent.push_back(state.peer);
        else if (const uint32_t limit = heard + PEER_SILENCE_LIMIT_MS;
                 !silence_possible_at || ENET_TIME_LESS(limit, *silence_possible_at))
            silence_possible_at = limit;
    }
    for (ENetPeer* peer : silent) {
        enet_peer_reset(peer);
        Handle_Disconnect(peer, 0);
    }
}

void Transport_Host::Handle_Connect(ENetPeer* peer, uint32_t data)
{
    enet_peer_timeout(peer, 0, PEER_TIMEOUT_MINIMUM_MS, PEER_TIMEOUT_MAXIMUM_MS);
    if (role == Role::SERVER) {
        peer->data = nullptr;
        if (data != TRANSPORT_VERSION) {
            enet_peer_disconnect(peer, DISCONNECT_REFUSED);
            unflushed = true;
            return;
        }
        if (Accepted_Count() >= max_connections) {
            enet_peer_disconnect(peer, DISCONNECT_SERVER_FULL);
            unflushed = true;
            return;
        }
        Peer_Id id = Track(peer);
        Find(id)->accepted = true;
        Find(id)->connected_at = enet_time_get();
        ping_order.push_front(id); // due at once
        Queue_Event(id, ID_NEW_INCOMING_CONNECTION);
        return;
    }
    Peer_State* state = Find(Id_Of(peer));
    if (!state)
        return;
    state->accepted = true;
    state->connected_at = enet_time_get();
    ping_order.push_front(Id_Of(peer)); // due at once
    std::vector<uint8_t> announcement{ID_RECEIVED_STATIC_DATA};
    announcement.insert(announcement.end(), static_data.begin(), static_data.end());
    Send_Raw(peer, APPLICATION_CHANNEL, announcement, ENET_PACKET_FLAG_RELIABLE);
    enet_host_flush(host);
    Queue_Event(Id_Of(peer), ID_CONNECTION_REQUEST_ACCEPTED);
}

void Transport_Host::Handle_Receive(ENetPeer* peer, uint8_t channel, const uint8_t* data, size_t length)
{
    Peer_State* state = Find(Id_Of(peer));
    if (!state || !state->accepted)
        return;
    if (channel == CLOCK_CHANNEL) {
        std::optional<Clock_Message> message = Read_Clock_Message(data, length);
        if (!message)
            return;
        if (message->kind == CLOCK_PING)
            Send_Raw(peer, CLOCK_CHANNEL, Make_Clock_Pong(message->sent_clock, clock.Now()),
                     ENET_PACKET_FLAG_UNSEQUENCED);
        else
            state->clock.Add_Pong(message->sent_clock, message->replier_clock, clock.Now());
        return;
    }
    if (channel != APPLICATION_CHANNEL || state->closing)
        return;
    if (role == Role::SERVER && length > 0 && data[0] == ID_RECEIVED_STATIC_DATA)
        state->static_data.assign(data + 1, data + length);
    Queue(Id_Of(peer), data, length);
    if (length > 0 && data[0] == ID_TIMESTAMP)
        Rewrite_Time_Stamp(received.back()->data, length, state->clock.Offset());
}

void Transport_Host::Handle_Disconnect(ENetPeer* peer, uint32_t data)
{
    Peer_Id id = Id_Of(peer);
    Peer_State* state = Find(id);
    if (!state)
        return;
    bool tell_program = state->accepted && !state->closing;
    Forget(peer, tell_program);
    if (tell_program)
        Queue_Event(id, Disconnect_Event_Id(data, role == Role::CLIENT));
}

// Takes the peers due from the front of the ping order only: a server's 255 peers are not walked
// for every millisecond of its clock.
void Transport_Host::Send_Clock_Pings()
{
    if (!pinging)
        return;
    uint32_t now = clock.Now();
    while (!ping_order.empty()) {
        Peer_State* state = Find(ping_order.front());
        if (!state || !state->accepted || state->closing) {
            ping_order.pop_front(); // gone or going: never pinged again
            continue;
        }
        if (state->last_ping_sent && now - *state->last_ping_sent < CLOCK_PING_INTERVAL_MS)
            break;
        state->last_ping_sent = now;
        Send_Raw(state->peer, CLOCK_CHANNEL, Make_Clock_Ping(now), ENET_PACKET_FLAG_UNSEQUENCED);
        ping_order.push_back(ping_order.front());
        ping_order.pop_front();
    }
}

void Transport_Host::Send_Raw(ENetPeer* peer, uint8_t channel, const std::vector<uint8_t>& bytes, uint32_t flags)
{
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    if (packet && enet_peer_send(peer, channel, packet) != 0)
        enet_packet_destroy(packet);
    unflushed = true;
}

void Transport_Host::Queue(Peer_Id sender, const uint8_t* data, size_t length)
{
    received.push_back(Packet::Make(sender, data, length).release());
}

void Transport_Host::Queue_Event(Peer_Id sender, uint8_t id)
{
    Queue(sender, &id, 1);
}

Peer_Id Transport_Host::Track(ENetPeer* peer)
{
    Peer_Id id = next_id++;
    peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
    Peer_State& state = peers[id];
    state.peer = peer;
    by_id.push_back({id, &state}); // ids only grow: it stays sorted
    char ip[64] = "";
    enet_address_get_host_ip(&peer->address, ip, sizeof ip);
    addresses[id] = std::string(ip) + ":" + std::to_string(peer->address.port);
    return id;
}

void Transport_Host::Forget(ENetPeer* peer, bool keep_address)
{
    if (!keep_address)
        addresses.erase(Id_Of(peer));
    const Peer_Id id = Id_Of(peer);
    peers.erase(id);
    if (auto found = std::ranges::lower_bound(by_id, id, {}, &Id_And_State::first);
        found != by_id.end() && found->first == id)
        by_id.erase(found);
    peer->data = nullptr;
}

Transport_Host::Peer_State* Transport_Host::Find(Peer_Id id)
{
    return const_cast<Peer_State*>(std::as_const(*this).Find(id));
}

const Transport_Host::Peer_State* Transport_Host::Find(Peer_Id id) const
{
    auto found = std::ranges::lower_bound(by_id, id, {}, &Id_And_State::first);
    return found != by_id.end() && found->first == id ? found->second : nullptr;
}

Peer_Id Transport_Host::Id_Of(ENetPeer* peer) const
{
    return Id_In(peer);
}

size_t Transport_Host::Accepted_Count() const
{
    return static_cast<size_t>(std::count_if(peers.begin(), peers.end(),
                                             [](const auto& entry) { return entry.second.accepted; }));
}
