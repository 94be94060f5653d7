/*
 * Turns one packet into a typed request or into a text saying why it cannot be one. The header is
 * read first, its id picks the message type, and the same reader goes on through the body, so what
 * is unread at the end is surplus.
 */
#include "server/desks/client_requests.h"

#include "net/bit_reader.h"

namespace {

template <typename Message> std::optional<Client_Request> Read_As(Bit_Reader& in)
{
    Message message;
    if (!Read_Message(in, message))
        return std::nullopt;
    return message;
}

// Each alternative of Client_Request, by its id.
template <size_t I = 0> std::optional<Client_Request> Read_Body(uint8_t id, Bit_Reader& in, bool& known)
{
    if constexpr (I < std::variant_size_v<Client_Request>) {
        using Message = std::variant_alternative_t<I, Client_Request>;
        // The types are tried one after another at compile-time indexes. known is set before the
        // body is read, so that an empty result with known true means a body cut short, and with
        // known false an id that is not in the list.
        if (id == Message::ID) {
            known = true;
            return Read_As<Message>(in);
        }
        return Read_Body<I + 1>(id, in, known);
    } else {
        return std::nullopt;
    }
}

} // namespace

Parsed_Request Parse_Client_Request(const uint8_t* data, size_t length)
{
    Parsed_Request parsed;
    Bit_Reader in(data, length);
    if (!Read_Header(in, parsed.header)) {
        parsed.problem = length == 0 ? "empty packet" : "packet ends inside its header";
        return parsed;
    }
    const std::string where = "message " + std::to_string(parsed.header.id);
    bool known = false;
    auto request = Read_Body(parsed.header.id, in, known);
    if (!known) {
        parsed.problem = where + " is not one a client sends";
        return parsed;
    }
    if (!request) {
        parsed.problem = where + " ends early (" + std::to_string(length) + " bytes)";
        return parsed;
    }
    if (in.Unread_Bytes() != 0) {
        parsed.problem = where + " has " + std::to_string(in.Unread_Bytes()) + " bytes too many";
        return parsed;
    }
    parsed.request = std::move(request);
    return parsed;
}
