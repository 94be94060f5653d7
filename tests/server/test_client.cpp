#include "tests/server/test_client.h"

#include "net/bit_stream.h"

#include <thread>

namespace {

void Write_Text(Bit_Stream& out, const std::string& text)
{
    out.Write_U16(uint16_t(text.size()));
    out.Write_Bytes(text.data(), text.size());
}

Bytes Bytes_Of(const Bit_Stream& stream)
{
    return stream.Bytes();
}

} // namespace

Bytes Account_Creation_Request_Bytes(const std::string& user, const std::string& password)
{
    Bit_Stream out;
    out.Write_U8(60);
    for (const std::string& field : {user, password, std::string("First"), std::string("Last"),
                                     std::string("someone@example.org")})
        Write_Text(out, field);
    return Bytes_Of(out);
}

Bytes Login_Request_Bytes(const std::string& user, const std::string& password)
{
    Bit_Stream out;
    out.Write_U8(62);
    Write_Text(out, user);
    Write_Text(out, password);
    return Bytes_Of(out);
}

Bytes Name_Request_Bytes(uint8_t id, const std::string& name)
{
    Bit_Stream out;
    out.Write_U8(id);
    Write_Text(out, name);
    return Bytes_Of(out);
}

std::optional<std::string> Read_Text_At(const Bytes& bytes, size_t& offset)
{
    if (offset + 2 > bytes.size())
        return std::nullopt;
    const size_t length = bytes[offset] | bytes[offset + 1] << 8;
    if (offset + 2 + length > bytes.size())
        return std::nullopt;
    std::string text(bytes.begin() + long(offset + 2), bytes.begin() + long(offset + 2 + length));
    offset += 2 + length;
    return text;
}

Test_Client::Test_Client(uint16_t port, const std::string& version)
{
    client.SetStaticClientData(UNASSIGNED_PLAYER_ID, version.c_str(), version.size() + 1);
    client.Connect("127.0.0.1", port, 0, 0, 0);
    auto accepted = Next();
    if (!accepted || accepted->size() != 1 || (*accepted)[0] != ID_CONNECTION_REQUEST_ACCEPTED)
        throw std::runtime_error("the test client could not connect");
}

Test_Client::~Test_Client()
{
    if (client.IsConnected())
        client.Disconnect(100);
}

void Test_Client::Leave()
{
    client.Disconnect(100);
}

void Test_Client::Send(const Bit_Stream& message)
{
    client.Send(message, LOW_PRIORITY, RELIABLE_ORDERED, 0);
}

void Test_Client::Send(const Bytes& bytes)
{
    client.Send(bytes.data(), bytes.size(), LOW_PRIORITY, RELIABLE_ORDERED, 0);
}

std::optional<Bytes> Test_Client::Next(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (Packet* packet = client.Receive()) {
            Bytes bytes(packet->data, packet->data + packet->length);
            client.DeallocatePacket(packet);
            return bytes;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

std::optional<Bytes> Test_Client::Next_With_Id(uint8_t id, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        auto bytes = Next(left);
        if (!bytes)
            return std::nullopt;
        const size_t at = (!bytes->empty() && (*bytes)[0] == ID_TIMESTAMP) ? 5 : 0;
        if (bytes->size() > at && (*bytes)[at] == id)
            return bytes;
    }
}

std::optional<uint8_t> Test_Client::Result_Of(uint8_t reply_id)
{
    auto reply = Next();
    if (!reply || reply->empty())
        return std::nullopt;
    if ((*reply)[0] != reply_id || reply->size() != 2)
        return (*reply)[0];
    return (*reply)[1];
}

std::optional<uint8_t> Test_Client::Create_Account(const std::string& user, const std::string& password)
{
    Send(Account_Creation_Request_Bytes(user, password));
    return Result_Of(61);
}

std::optional<uint8_t> Test_Client::Log_In(const std::string& user, const std::string& password)
{
    Send(Login_Request_Bytes(user, password));
    return Result_Of(63);
}

std::optional<uint8_t> Test_Client::Create_Character(const std::string& name)
{
    Send(Name_Request_Bytes(66, name));
    return Result_Of(67);
}

std::optional<uint8_t> Test_Client::Delete_Character(const std::string& name)
{
    Send(Name_Request_Bytes(68, name));
    return Result_Of(69);
}

std::optional<std::vector<std::string>> Test_Client::Character_Names()
{
    Send(Bytes{64});
    auto reply = Next();
    if (!reply || reply->size() < 3 || (*reply)[0] != 65 || (*reply)[1] != 0)
        return std::nullopt;
    std::vector<std::string> names;
    size_t offset = 3;
    for (int i = 0; i < (*reply)[2]; ++i) {
        auto name = Read_Text_At(*reply, offset);
        if (!name)
            return std::nullopt;
        names.push_back(*name);
    }
    if (offset != reply->size())
        return std::nullopt;
    return names;
}
