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

using Client_Request =
    std::variant<To_Server::Account_Creation_Request, To_Server::Login_Request,
                 To_Server::Character_Selection_Request, To_Server::Character_Creation_Request,
                 To_Server::Character_Deletion_Request, To_Server::Entering_World_Request,
                 To_Server::Chat_Text, To_Server::Weapon_Fired, To_Server::Player_Moving>;

struct Parsed_Request {
    std::optional<Client_Request> request; // empty: the packet does not parse
    Message_Header header;                 // as far as it could be read
    std::string problem;                   // why it does not parse
};

Parsed_Request Parse_Client_Request(const uint8_t* data, size_t length);
