// Connection attempts the transport of a real server turns away, per address: before any session
// of the server's exists, so only over UDP.
#include "tests/server/protocol_fixture.h"

#include "tests/server/raw_peer.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

// Each test starts its server with the options it needs, and nobody trusted: its attackers come
// from 127.0.0.x, other addresses of this machine.
class Connection_Attempts : public Protocol_Test {
protected:
    void SetUp() override {}
};

// Handshakes that are never finished hold ENet's slots for seconds: from one address, no more
// than its share are let in, so that an honest player still gets a connection.
TEST_P(Connection_Attempts, HalfOpenHandshakesFromOneAddressCannotFillTheServer)
{
    Start({"--trusted-address="});
    Half_Open_Handshakes flood(server->Port(), "127.0.0.42", 300);
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the server has taken them in
    auto honest = Connect();
    EXPECT_EQ(honest->Create_Account("honest", "secret"), 0);
    EXPECT_TRUE(server->Wait_For_Line("connection attempts from 127.0.0.42: "));
    EXPECT_TRUE(server->Wait_For_Line(" over 5 a second"));
}

TEST_P(Connection_Attempts, ConnectionsFromOneAddressAreCapped)
{
    Start({"--sessions-per-address", "2", "--trusted-address="});
    Raw_Peer first(server->Port(), "127.0.0.52"), second(server->Port(), "127.0.0.52");
    EXPECT_THROW(Raw_Peer(server->Port(), "127.0.0.52", std::chrono::seconds(2)), std::runtime_error);
    Raw_Peer elsewhere(server->Port(), "127.0.0.53");
    EXPECT_TRUE(elsewhere.Connected());
    EXPECT_TRUE(server->Wait_For_Line("1 with 2 connections from there already"));
}

ZORVA_ON_EVERY_BACKEND(Connection_Attempts);

} // namespace
