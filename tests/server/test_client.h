#pragma once
// Game clients for protocol tests: the catalogue's messages, and waits for the next packet with a
// deadline.
#include "net/bit_reader.h"
#include "net/bit_stream.h"
#include "net/message_catalogue.h"
#include "net/transport_client.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// A message's bytes as the catalogue writes them.
template <typename Message> Bytes Bytes_Of(const Message& message)
{
    Bit_Stream stream;
    Write_Message(stream, message);
    return stream.Bytes();
}

// Reads bytes as the client does: the header, then the message, which must be of that type and
// end exactly at the last byte.
template <typename Message> std::optional<Message> Read_As(const Bytes& bytes)
{
    Bit_Reader in(bytes.data(), bytes.size());
    Message_Header header;
    Message message;
    if (!Read_Header(in, header) || header.id != Message::ID || !Read_Message(in, message) ||
        in.Unread_Bytes() != 0)
        return std::nullopt;
    return message;
}

// What a protocol test does as a game client, whatever carries its packets: a real connection
// (Test_Client) or a peer of a server in the test's own process (Link_Client).
class Protocol_Client {
public:
    virtual ~Protocol_Client() = default;

    template <typename Message> void Send(const Message& message) { Send(Bytes_Of(message)); }
    virtual void Send(const Bytes& bytes) = 0;
    // The next packet, or nothing by the deadline.
    virtual std::optional<Bytes> Next(std::chrono::milliseconds limit = std::chrono::seconds(5)) = 0;
    // Says goodbye; nothing more comes after it.
    virtual void Leave() = 0;
    // Passes over everything on its way to the client, until nothing more has come for QUIET.
    virtual void Drain() = 0;
    static constexpr std::chrono::milliseconds QUIET{150};

    // The next packet whose id (after a time stamp) is id, skipping others.
    std::optional<Bytes> Next_With_Id(uint8_t id, std::chrono::milliseconds limit = std::chrono::seconds(5));
    // The next packet read as Message; nothing when it is something else or does not come.
    template <typename Message> std::optional<Message> Next_As()
    {
        auto bytes = Next();
        return bytes ? Read_As<Message>(*bytes) : std::nullopt;
    }

    // One request and the result of its reply; nothing when the answer is anything else.
    std::optional<uint8_t> Create_Account(const std::string& user, const std::string& password);
    std::optional<uint8_t> Log_In(const std::string& user, const std::string& password);
    std::optional<uint8_t> Create_Character(const std::string& name);
    std::optional<uint8_t> Delete_Character(const std::string& name);
    // The names of a successful selection reply.
    std::optional<std::vector<std::string>> Character_Names();
    // Logged in already: makes the character name and enters the world as it. The welcome; a
    // failure of the test when either step fails.
    std::optional<To_Client::Welcome_To_The_Game> Enter_As_New(const std::string& name);
};

// A client over the project's transport to a server on 127.0.0.1.
class Test_Client final : public Protocol_Client {
public:
    // Connects to 127.0.0.1:port from the address from ("" any) announcing version as its static
    // data; waits for 18.
    explicit Test_Client(uint16_t port, const std::string& version = "0_488", const std::string& from = "");
    ~Test_Client() override;

    using Protocol_Client::Send;
    void Send(const Bytes& bytes) override;
    // A limit of 0 takes only what has come already.
    std::optional<Bytes> Next(std::chrono::milliseconds limit = std::chrono::seconds(5)) override;
    void Leave() override;
    void Drain() override;

private:
    Transport_Client client;
};

To_Server::Account_Creation_Request Account_Request(const std::string& user, const std::string& password);
