#pragma once
// A game client of a server in the test's own process: its packets are handed to the server as
// the transport would hand them, and what the server sends it is read back from the recording
// link. Waiting for a packet runs the server's steps meanwhile.
#include "tests/server/in_process_server.h"
#include "tests/server/test_client.h"

class Link_Client final : public Protocol_Client {
public:
    // The peer, already connected to server, which must outlive the client.
    Link_Client(In_Process_Server& server, Peer_Id peer) : server(server), peer(peer) {}
    ~Link_Client() override { Leave(); }
    Link_Client(const Link_Client&) = delete;
    Link_Client& operator=(const Link_Client&) = delete;

    using Protocol_Client::Send;
    void Send(const Bytes& bytes) override { server.Deliver(peer, bytes); }
    // What the server sent, in order; once the server has closed the connection and all of it is
    // read, the event the client's transport hands on for the reason given (then nothing more).
    std::optional<Bytes> Next(std::chrono::milliseconds limit = In_Process_Server::PATIENCE) override;
    // The connection ends from this side, as when the client disconnects.
    void Leave() override;
    // QUIET is counted on the game's clock.
    void Drain() override;

    // Steps the server until it closes the connection: the reason it gave (1 on purpose, 2 server
    // full, 3 refused), or nothing by the deadline.
    std::optional<uint32_t> Closed_With(std::chrono::milliseconds limit = In_Process_Server::PATIENCE);
    bool Connected() const { return server.link.Is_Connected(peer); }
    Peer_Id Peer() const { return peer; }

private:
    In_Process_Server& server;
    const Peer_Id peer;
    bool ended = false; // left, or the server's closing already handed on
};
