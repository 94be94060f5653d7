#pragma once
// A game client for protocol tests: the project's transport client, the requests of the front
// end, and a wait for the next packet with a deadline.
#include "net/transport_client.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Bit_Stream;

using Bytes = std::vector<uint8_t>;

class Test_Client {
public:
    // Connects to 127.0.0.1:port announcing version as its static data; waits for 18.
    explicit Test_Client(uint16_t port, const std::string& version = "0_488");
    ~Test_Client();

    bool Connected() const { return client.IsConnected(); }
    void Send(const Bit_Stream& message);
    void Send(const Bytes& bytes);
    // The next packet, or nothing by the deadline.
    std::optional<Bytes> Next(std::chrono::milliseconds limit = std::chrono::seconds(5));
    // The next packet whose first byte (after a time stamp) is id, skipping others.
    std::optional<Bytes> Next_With_Id(uint8_t id, std::chrono::milliseconds limit = std::chrono::seconds(5));
    void Leave();

    // One request, and the result byte of its reply (or the reply's id when it is another
    // message, such as 78); nothing when no answer came.
    std::optional<uint8_t> Create_Account(const std::string& user, const std::string& password);
    std::optional<uint8_t> Log_In(const std::string& user, const std::string& password);
    std::optional<uint8_t> Create_Character(const std::string& name);
    std::optional<uint8_t> Delete_Character(const std::string& name);
    // The names of the selection reply; nothing when there was no proper reply.
    std::optional<std::vector<std::string>> Character_Names();

private:
    std::optional<uint8_t> Result_Of(uint8_t reply_id);

    Transport_Client client;
};

// Request bytes, as the game's client writes them.
Bytes Account_Creation_Request_Bytes(const std::string& user, const std::string& password);
Bytes Login_Request_Bytes(const std::string& user, const std::string& password);
Bytes Name_Request_Bytes(uint8_t id, const std::string& name); // 66, 68, 70

// Reads a string field (u16 length, bytes) at offset, advancing it; nothing when it does not fit.
std::optional<std::string> Read_Text_At(const Bytes& bytes, size_t& offset);
