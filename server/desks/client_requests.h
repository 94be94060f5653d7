#pragma once
// The messages a client may send (the catalogue's To_Server messages), read strictly: a field
// that runs past the end, a string cut short, an id no client sends or bytes left over make the
// packet unparsable. A time stamp is accepted in front of any of them.
#include "net/message_catalogue.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

// Every message of the catalogue's CLIENT_MESSAGES (the first type only starts the list).
template <class, class... Messages>
using Variant_Of_Messages = std::variant<Messages...>;
#define CLIENT_REQUEST_TYPE(Message) , Message
using Client_Request = Variant_Of_Messages<void CLIENT_MESSAGES(CLIENT_REQUEST_TYPE)>;
#undef CLIENT_REQUEST_TYPE

struct Parsed_Request {
    std::optional<Client_Request> request; // empty: the packet does not parse
    Message_Header header;                 // as far as it could be read
    std::string problem;                   // why it does not parse
};

Parsed_Request Parse_Client_Request(const uint8_t* data, size_t length);
