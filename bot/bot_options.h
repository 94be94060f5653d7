#pragma once
// The command line of zorva-bot.
#include "net/transport_wire.h"

#include <cstdint>
#include <string>
#include <vector>

struct Bot_Options {
    std::string host = "127.0.0.1";
    uint16_t port = SERVER_PORT;
    std::string local_address;      // the bots' own address ("" any)
    int count = 1;
    std::string prefix = "bot";     // bot n plays account and character PREFIX + n
    int first = 1;                  // n of the first bot
    std::string password = "botpass";
    std::string data_dir;           // the map files
    uint32_t seconds = 0;           // 0: until SIGINT or SIGTERM
    uint32_t walk_ms = 2000, fire_ms = 3000, chat_ms = 20000;
    uint32_t click_ms = 0; // mean pause between orders given while walking; 0 none
    // Connections started a second, by all the bots together: under the server's default limit of
    // 5 attempts a second from one address. 0: as fast as they come.
    uint32_t connects_per_second = 4;
};

struct Parsed_Bot_Options {
    bool ok = true, help = false;
    std::string error;
    Bot_Options options;
};

Parsed_Bot_Options Parse_Bot_Options(const std::vector<std::string>& args, const std::string& default_data_dir);
std::string Bot_Usage(const std::string& program);
