/*
 * Runs a small server loop on its own thread: each round takes in waiting packets, then plays the
 * script steps that are due. The test thread adds steps and rules and reads the results under one
 * mutex, and the condition variable wakes it when the server thread has changed something. A
 * request that matches a rule moves that rule's steps to the end of the same queue that Play
 * fills, so replies and scripts share one order. The byte writers at the end build the packets
 * those steps send.
 */
#include "tests/support/scripted_server.h"

#include "game/clock.h"
#include "net/packet.h"
#include "net/transport_client.h"
#include "net/transport_server.h"

#include <cstring>
#include <stdexcept>

namespace {
constexpr auto IDLE_WAIT = std::chrono::milliseconds(1);
// One id byte and four bytes of time, as Time_Stamped writes them; the message's own id is then at
// index 5.
constexpr uint8_t TIME_STAMP_LENGTH = 5;

// The message id of a game packet: the first byte, or the one after a time stamp.
int Message_Id(const Bytes& packet)
{
    if (packet.empty())
        return -1;
    if (packet[0] != ID_TIMESTAMP)
        return packet[0];
    // A stamp with nothing after it gives -1, which equals no rule's id, since those are 0 to 255.
    return packet.size() > TIME_STAMP_LENGTH ? packet[TIME_STAMP_LENGTH] : -1;
}
}

Server_Step Send(Bytes bytes)
{
    return {Server_Step::SEND, std::move(bytes), 0};
}

Server_Step Send_Stamped_Ago(uint32_t ms, Bytes message)
{
    return {Server_Step::SEND_STAMPED_AGO, std::move(message), ms};
}

Server_Step Pause(uint32_t ms)
{
    return {Server_Step::PAUSE, {}, ms};
}

Server_Step Drop_Client()
{
    return {Server_Step::DROP_CLIENT, {}, 0};
}

Scripted_Server::Scripted_Server() : Scripted_Server("127.0.0.1", 0) {}

Scripted_Server::Scripted_Server(const std::string& address, uint16_t port)
    : transport(std::make_unique<Transport_Server>())
{
    if (!transport->Start(address, port, 1))
        throw std::runtime_error("scripted server: cannot listen on " + address + " port " + std::to_string(port));
    // Started only once the transport listens: if Start fails, the constructor throws with no
    // thread left to join.
    thread = std::thread([this] { Run(); });
}

// The lock must be released before the join, because Run takes the same mutex to see the flag;
// holding it here would deadlock. The transport is stopped last, since the thread uses it until it
// ends.
Scripted_Server::~Scripted_Server()
{
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    thread.join();
    transport->Stop();
}

uint16_t Scripted_Server::Port() const
{
    return transport->Port();
}

void Scripted_Server::Play(std::vector<Server_Step> steps)
{
    std::lock_guard lock(mutex);
    for (Server_Step& step : steps)
        steps_to_play.push_back(std::move(step));
    changed.notify_all();
}

void Scripted_Server::Reply_To(uint8_t request_id, std::vector<Server_Step> steps)
{
    std::lock_guard lock(mutex);
    // Added at the back, so Take_Packets, searching from the front, finds the oldest rule for an
    // id first.
    rules.push_back({request_id, std::move(steps)});
}

std::vector<Bytes> Scripted_Server::Received() const
{
    std::lock_guard lock(mutex);
    // Returns a copy made under the lock, so the caller can read it while the server thread goes
    // on appending.
    return received;
}

Bytes Scripted_Server::Static_Data() const
{
    std::lock_guard lock(mutex);
    return static_data;
}

template <typename Predicate>
bool Scripted_Server::Wait(Predicate done, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex);
    // The predicate runs with the mutex held, so the callers' lambdas may read the shared fields
    // without locking. The result is the predicate's value, false if the time runs out first.
    return changed.wait_for(lock, timeout, [&] { return done(); });
}

bool Scripted_Server::Wait_For_Client(std::chrono::milliseconds timeout) const
{
    return Wait([this] { return client != 0; }, timeout);
}

bool Scripted_Server::Wait_For_Received(size_t count, std::chrono::milliseconds timeout) const
{
    return Wait([this, count] { return received.size() >= count; }, timeout);
}

bool Scripted_Server::Wait_Until_Played(std::chrono::milliseconds timeout) const
{
    return Wait([this] { return steps_to_play.empty(); }, timeout);
}

void Scripted_Server::Run()
{
    for (;;) {
        {
            // Held only for this check: the two calls below lock the same mutex, which is not
            // recursive.
            std::lock_guard lock(mutex);
            if (stopping)
                return;
        }
        Take_Packets();
        Play_Next_Step();
        std::this_thread::sleep_for(IDLE_WAIT);
    }
}

void Scripted_Server::Take_Packets()
{
    while (Packet* packet = transport->Receive()) {
        // Data and sender are copied out before the packet goes back to the transport, as neither
        // may be read afterwards.
        Bytes bytes(packet->data, packet->data + packet->length);
        const uint32_t sender = packet->sender;
        transport->DeallocatePacket(packet);

        std::lock_guard lock(mutex);
        if (bytes.empty())
            continue;
        switch (bytes[0]) {
        case ID_NEW_INCOMING_CONNECTION:
            // The first peer to connect stays the script's client; the id is not replaced later.
            if (client == 0)
                client = sender;
            break;
        case ID_DISCONNECTION_NOTIFICATION:
        case ID_CONNECTION_LOST:
            if (sender == client)
                client_gone = true;
            break;
        case ID_RECEIVED_STATIC_DATA:
            // Leaves out the leading id byte.
            static_data.assign(bytes.begin() + 1, bytes.end());
            break;
        default: {
            received.push_back(bytes);
            const int id = Message_Id(bytes);
            for (auto rule = rules.begin(); rule != rules.end(); ++rule) {
                if (rule->request_id == id) {
                    // The steps are moved out and the rule erased, so the next request with this
                    // id meets the next rule. Erasing invalidates the iterator, hence the break
                    // straight after.
                    for (Server_Step& step : rule->steps)
                        steps_to_play.push_back(std::move(step));
                    rules.erase(rule);
                    break;
                }
            }
        }
        }
        changed.notify_all();
    }
}

void Scripted_Server::Play_Next_Step()
{
    std::lock_guard lock(mutex);
    // Steps given before a client connects simply stay queued.
    if (client == 0 || client_gone)
        return;
    // pause_until starts at the clock's epoch, so nothing is held back at first. Steps without a
    // pause between them all go out in one call. A PAUSE step moves pause_until ahead, which ends
    // the loop, and Run keeps taking packets until the time has come.
    while (!steps_to_play.empty() && std::chrono::steady_clock::now() >= pause_until) {
        Server_Step step = std::move(steps_to_play.front());
        steps_to_play.pop_front();
        switch (step.kind) {
        case Server_Step::SEND_STAMPED_AGO:
            // The stamp is worked out at the moment of sending: at time 5000 with ms 200 it is
            // 4800.
            step.bytes = Time_Stamped(GetTime() - step.ms, step.bytes);
            [[fallthrough]];
        case Server_Step::SEND:
            transport->Send(step.bytes.data(), step.bytes.size(), HIGH_PRIORITY, RELIABLE_ORDERED, 0,
                            client);
            break;
        case Server_Step::PAUSE:
            pause_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(step.ms);
            break;
        case Server_Step::DROP_CLIENT:
            transport->Close_Peer(client, 1);
            // Set at once, without waiting for the transport to report it, so that no further step
            // is sent to the closed peer.
            client_gone = true;
            break;
        }
        changed.notify_all();
        if (client_gone)
            break;
    }
}

bool Connect_Client(Transport_Client& client, const Scripted_Server& server,
                    std::chrono::milliseconds timeout)
{
    if (!client.Connect("127.0.0.1", server.Port(), 0, 0, 0))
        return false;
    // One deadline covers both waits: if connecting takes 2 of 5 seconds, about 3 are left for the
    // server's side.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!client.IsConnected()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(IDLE_WAIT);
    }
    return server.Wait_For_Client(std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now()));
}

void Append_U16(Bytes& bytes, uint16_t value)
{
    // Low byte first: 0x1234 is written as 34 12.
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void Append_U32(Bytes& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

void Append_F32(Bytes& bytes, float value)
{
    uint32_t bits;
    // Copies the bit pattern instead of converting the value: 1.0f becomes 0x3F800000, written 00
    // 00 80 3F.
    std::memcpy(&bits, &value, sizeof bits);
    Append_U32(bytes, bits);
}

void Append_String(Bytes& bytes, const std::string& text)
{
    // The length has 16 bits, so text must not exceed 65535 bytes. "ab" gives 02 00 61 62.
    Append_U16(bytes, static_cast<uint16_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

Bytes Time_Stamped(uint32_t time, const Bytes& message)
{
    Bytes bytes{ID_TIMESTAMP};
    Append_U32(bytes, time);
    bytes.insert(bytes.end(), message.begin(), message.end());
    return bytes;
}

// The left side is taken by value, so a chain of + keeps extending one temporary instead of
// copying it at each step.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes U16(uint16_t value)
{
    Bytes bytes;
    Append_U16(bytes, value);
    return bytes;
}

Bytes F32(float value)
{
    Bytes bytes;
    Append_F32(bytes, value);
    return bytes;
}

Bytes Str(const std::string& text)
{
    Bytes bytes;
    Append_String(bytes, text);
    return bytes;
}
