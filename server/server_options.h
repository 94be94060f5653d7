#pragma once
// The operator's command line of zorva-server.
#include "net/transport_wire.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct Server_Options {
    uint16_t port = SERVER_PORT; // 0: any free port (the log line says which)
    std::string address = "0.0.0.0";   // the address to listen on
    std::string database_path;         // SQLite file (made with its folder when missing) or postgresql:// URI
    std::string world = "main";        // this server's world among those sharing one database
    int lease_seconds = 30;            // how long a character stays leased to a world that stopped renewing
    std::string data_dir;              // folder holding the map files
    std::string client_version = CLIENT_VERSION;
    std::string patch_file = "zorva-patch.zip";
    std::string motd = "Welcome to ZORVA!";
    int evade_percent = 15;            // chance that a hit is evaded
    int max_players = 254;             // in the world at once; the next is sent away as "server full"
    std::string control_socket;        // the operator's Unix socket (zorva-server-ctl); "" none
    std::string copy_store_to;         // copy the store into this empty one and exit; "" run the world

    // What one address may hold or do (docs/server.md, "Limits").
    int login_deadline_s = 600;    // a session that has not logged in by then is closed
    int sessions_per_address = 8;  // connections at once, handshakes included
    int reserved_slots = 55;       // of the 255, never taken by sessions that have not logged in
    int connects_per_second = 5;   // connection attempts per source address
    int accounts_per_hour = 10;    // accounts made per address
    int all_accounts_per_hour = 100; // accounts made from every address together
    int account_checks_per_hour = 30; // password checks on one account from addresses that failed and never logged in to it
    int password_checks_per_minute = 20; // per address, logins that succeed included
    std::string trusted_address;   // held to none of the above (bots on this machine); "" none

    // What one player's input may be worth a second (input_budget.h); everyone is held to them.
    int moves_per_second = 10;
    int shots_per_second = 6;
    int chat_lines_per_second = 3;
    int fan_out_per_second = 2000; // messages to others that one player's input causes
};

struct Parsed_Options {
    enum class Outcome { Run, Show_Help, Error } outcome = Outcome::Run;
    Server_Options options;
    std::string error; // what was wrong with the command line, for Outcome::Error
};

// Reads the arguments after the program name. Both "--name value" and "--name=value" work.
// environment supplies XDG_DATA_HOME and HOME for the default database path.
Parsed_Options Parse_Server_Options(const std::vector<std::string>& args,
                                    const std::map<std::string, std::string>& environment,
                                    const std::string& default_data_dir);

// $XDG_DATA_HOME/zorva/zorva.db, else $HOME/.local/share/zorva/zorva.db, else ./zorva.db.
std::string Default_Database_Path(const std::map<std::string, std::string>& environment);

std::string Server_Usage(const std::string& program);
