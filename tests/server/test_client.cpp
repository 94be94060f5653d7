/*
 * Plays a game client over the project's transport and turns a request and its reply into one
 * call. Test_Client connects in its constructor and moves raw packets with Send and Next; the
 * Protocol_Client helpers use only those two, so they work over another carrier as well. The
 * request helpers read the very next packet as the reply, so anything still waiting from before
 * would be taken for it and give an empty result. Drain beforehand, or Next_With_Id, gets past
 * such packets.
 */
#include "tests/server/test_client.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

To_Server::Account_Creation_Request Account_Request(const std::string& user, const std::string& password)
{
    return {user, password, "First", "Last", "someone@example.org"};
}

Test_Client::Test_Client(uint16_t port, const std::string& version, const std::string& from)
{
    // The length takes in the closing zero: "0_488" goes out as 6 bytes.
    client.SetStaticClientData(UNASSIGNED_PLAYER_ID, version.c_str(), version.size() + 1);
    client.Set_Local_Address(from);
    client.Connect("127.0.0.1", port, 0, 0, 0);
    auto accepted = Next();
    // The first packet must be exactly this one byte; another id, extra bytes or silence until
    // Next gives up all throw.
    if (!accepted || *accepted != Bytes{ID_CONNECTION_REQUEST_ACCEPTED})
        throw std::runtime_error("the test client could not connect");
}

Test_Client::~Test_Client()
{
    // A test may have called Leave already, so the connection is ended here only if it still
    // stands.
    if (client.IsConnected())
        client.Disconnect(100);
}

void Test_Client::Leave()
{
    client.Disconnect(100);
}

void Test_Client::Send(const Bytes& bytes)
{
    client.Send(bytes.data(), bytes.size(), REQUEST_DELIVERY.priority, REQUEST_DELIVERY.reliability,
                REQUEST_DELIVERY.channel);
}

std::optional<Bytes> Test_Client::Next(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Tried before the clock is looked at, so a limit of 0 still takes a packet that has
        // already come.
        if (Packet* packet = client.Receive()) {
            // Copied first, because the packet's memory is given back on the next line.
            Bytes bytes(packet->data, packet->data + packet->length);
            client.DeallocatePacket(packet);
            return bytes;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Test_Client::Drain()
{
    // Each packet starts the QUIET wait again, so this returns only after 150 ms without one.
    while (Next(QUIET)) {
    }
}

std::optional<Bytes> Protocol_Client::Next_With_Id(uint8_t id, std::chrono::milliseconds limit)
{
    // One deadline covers the whole search: with a limit of 5000 ms and an unwanted packet after
    // 1200 ms, at most 3800 ms are left for the next. Packets passed over are gone for later
    // calls.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Unlike Next, a limit of 0 ends here without looking for a packet.
        if (left.count() <= 0)
            return std::nullopt;
        auto bytes = Next(left);
        if (!bytes)
            return std::nullopt;
        // A time stamp takes its id byte and four more, which puts the message's id at index 5.
        // The bytes are returned with the stamp still in front.
        const size_t at = (!bytes->empty() && (*bytes)[0] == ID_TIMESTAMP) ? 5 : 0;
        if (bytes->size() > at && (*bytes)[at] == id)
            return bytes;
    }
}

std::optional<uint8_t> Protocol_Client::Create_Account(const std::string& user, const std::string& password)
{
    Send(Account_Request(user, password));
    auto reply = Next_As<To_Client::Account_Creation_Reply>();
    return reply ? std::optional<uint8_t>(reply->result) : std::nullopt;
}

std::optional<uint8_t> Protocol_Client::Log_In(const std::string& user, const std::string& password)
{
    Send(To_Server::Login_Request{user, password});
    auto reply = Next_As<To_Client::Login_Request_Reply>();
    return reply ? std::optional<uint8_t>(reply->result) : std::nullopt;
}

std::optional<uint8_t> Protocol_Client::Create_Character(const std::string& name)
{
    Send(To_Server::Character_Creation_Request{name});
    auto reply = Next_As<To_Client::Character_Creation_Reply>();
    return reply ? std::optional<uint8_t>(reply->result) : std::nullopt;
}

std::optional<uint8_t> Protocol_Client::Delete_Character(const std::string& name)
{
    Send(To_Server::Character_Deletion_Request{name});
    auto reply = Next_As<To_Client::Character_Deletion_Reply>();
    return reply ? std::optional<uint8_t>(reply->result) : std::nullopt;
}

std::optional<std::vector<std::string>> Protocol_Client::Character_Names()
{
    Send(To_Server::Character_Selection_Request{});
    auto reply = Next_As<To_Client::Character_Selection_Reply>();
    // A refusal gives nothing, while an account without characters gives an empty list.
    if (!reply || reply->result != 0)
        return std::nullopt;
    return reply->names;
}

std::optional<To_Client::Welcome_To_The_Game> Protocol_Client::Enter_As_New(const std::string& name)
{
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; after a
    // failure the steps below still run.
    EXPECT_EQ(Create_Character(name), 0) << name;
    Send(To_Server::Entering_World_Request{name});
    auto welcome = Next_As<To_Client::Welcome_To_The_Game>();
    EXPECT_TRUE(welcome.has_value()) << name;
    return welcome;
}
