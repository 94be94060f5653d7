#pragma once
// Scripted_Server: a stand-in game server for tests of the client. It listens on 127.0.0.1 on a
// free port with the real transport (server side) and, from a thread of its own, plays scripted
// packets to the first client that connects and records every packet that client sends. So a
// test runs the client's real code over a real connection, including code that blocks the test
// thread (the waiting loops of the exchanges): the script answers while the client waits.
//
//   Scripted_Server server;
//   server.Reply_To(MSGID_LOGIN_REQUEST, {Send({MSGID_LOGIN_REQUEST_REPLY, 0})});
//   Connect_Client(*The_Network->client, server);     // waits until both sides are connected
//   Network_Mediator::Send_Login_Request();            // the reply arrives while it waits
//   EXPECT_EQ(server.Received()[0][0], MSGID_LOGIN_REQUEST);
//
// Steps run in order: Send puts bytes on the wire exactly as given (reliable, ordered, channel
// 0; a time-stamped message is just bytes starting with 23), Send_Stamped_Ago sends a message
// stamped a given time before the moment it leaves, Pause waits, Drop_Client closes the
// connection on purpose (the client sees 21 once what was sent before has arrived).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class Transport_Client;
class Transport_Server;

using Bytes = std::vector<uint8_t>;

struct Server_Step {
    enum Kind { SEND, SEND_STAMPED_AGO, PAUSE, DROP_CLIENT };
    Kind kind = SEND;
    Bytes bytes;      // SEND, SEND_STAMPED_AGO (the message after the stamp)
    uint32_t ms = 0;  // PAUSE; SEND_STAMPED_AGO: how long before sending the stamp lies
};
Server_Step Send(Bytes bytes);
Server_Step Send_Stamped_Ago(uint32_t ms, Bytes message);
Server_Step Pause(uint32_t ms);
Server_Step Drop_Client();

class Scripted_Server {
public:
    // Listening (127.0.0.1, a free port) and serving from now on.
    Scripted_Server();
    // The same on address:port, where a client that always connects to one port finds it.
    Scripted_Server(const std::string& address, uint16_t port);
    // Stops the thread, then the transport (a client still connected sees 21).
    ~Scripted_Server();
    Scripted_Server(const Scripted_Server&) = delete;
    Scripted_Server& operator=(const Scripted_Server&) = delete;

    uint16_t Port() const;

    // Plays steps once the client is connected (at once when it already is). Scripts run one
    // after the other in the order they were given, requests' replies included.
    void Play(std::vector<Server_Step> steps);
    // The next time the client sends a game message with this id (after any time stamp), plays
    // steps. Each rule answers once; several rules for one id answer successive requests.
    void Reply_To(uint8_t request_id, std::vector<Server_Step> steps);

    // Every packet the client has sent, in arrival order, time stamps included; neither its
    // static data nor connection events.
    std::vector<Bytes> Received() const;
    // The client's static data (its version text with the terminating zero).
    Bytes Static_Data() const;

    bool Wait_For_Client(std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    // Until count packets have been received from the client.
    bool Wait_For_Received(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    // Until every script so far has been played to its end.
    bool Wait_Until_Played(std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

private:
    struct Rule {
        uint8_t request_id;
        std::vector<Server_Step> steps;
    };
    void Run();
    void Take_Packets();
    void Play_Next_Step();
    template <typename Predicate> bool Wait(Predicate done, std::chrono::milliseconds timeout) const;

    std::unique_ptr<Transport_Server> transport;
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    uint32_t client = 0; // the transport's peer id; 0 before the client connects
    bool client_gone = false;
    std::vector<Bytes> received;
    Bytes static_data;
    std::deque<Server_Step> steps_to_play;
    std::vector<Rule> rules;
    std::chrono::steady_clock::time_point pause_until{};
    bool stopping = false;
    std::thread thread;
};

// Points the client at the server and waits until both ends see the connection; false on a
// time-out. The client's own packet 18 stays in its queue for the code under test.
bool Connect_Client(Transport_Client& client, const Scripted_Server& server,
                    std::chrono::milliseconds timeout = std::chrono::seconds(5));

// Little-endian writers for building scripts by hand.
void Append_U16(Bytes& bytes, uint16_t value);
void Append_U32(Bytes& bytes, uint32_t value);
void Append_F32(Bytes& bytes, float value);
void Append_String(Bytes& bytes, const std::string& text); // u16 length, then the text
Bytes Time_Stamped(uint32_t time, const Bytes& message);   // 23, u32 time, then the message
// The same as values, to join with +: Bytes{id} + F32(x) + Str(name).
Bytes operator+(Bytes a, const Bytes& b);
Bytes U16(uint16_t value);
Bytes F32(float value);
Bytes Str(const std::string& text);
