#pragma once
// What one packet means to a waiting front-end exchange (network_mediator.h): each exchange
// reads its own reply, the connection-loss events and, for the account and login exchanges, the
// out-of-date notice; everything else goes on to the transport-event handler. Bytes in, an
// answer out, nothing ends the program here: a read past the end or bytes left unread come back
// as the text of the fatal report that the exchange makes. Fuzz targets call this directly.
#include "net/message_catalogue.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class Exchange {
    ACCOUNT_CREATION,
    LOGIN,
    CHARACTER_SELECTION,
    CHARACTER_CREATION,
    CHARACTER_DELETION,
    ENTERING_WORLD,
};

struct Exchange_Packet {
    enum Kind {
        CONNECTION_LOST, // 21 or 22
        REPLY,           // the exchange's reply: result (and names for the selection)
        STATIC_DATA,     // 78 during account creation or login: the client is out of date
        WELCOME,         // 71 during entering the world
        OTHER,           // for Process_System_Message; its unread bits are skipped
    };
    Kind kind = OTHER;
    uint8_t id = 0;
    uint8_t result = 0;
    std::vector<std::string> names; // selection reply with result 0, in message order
    std::string file_name;          // STATIC_DATA
    uint32_t time_stamp = 0;        // WELCOME: the stamp in front of it, 0 without one
    To_Client::Welcome_To_The_Game welcome;
    std::vector<std::string> console; // lines for standard output, before anything else is done
    std::optional<std::string> fatal; // the report that ends the program
};

Exchange_Packet Read_Exchange_Packet(Exchange exchange, const uint8_t* bytes, size_t length);
