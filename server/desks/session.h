#pragma once
// One connected client as the server sees it, from its connect event to its leaving. Bounded:
// a few short strings, a handful of held packets, and the player it controls (owned by the
// Player_Registry).
#include "net/packet.h"
#include "server/desks/input_budget.h"
#include "server/desks/packet_budget.h"
#include "server/store/store_records.h"
#include "server/world/warning_limit.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

enum class Session_Phase {
    Connected, // may create an account or log in
    Logged_In, // may list, create, delete characters and enter the world
    In_World,  // plays one character
};

struct Session {
    static constexpr size_t MAX_HELD_PACKETS = 8;

    Peer_Id peer = UNASSIGNED_PLAYER_ID;
    std::string address; // "a.b.c.d:port", for the log
    uint32_t ip = 0;     // for the login throttle and the limits per address
    bool trusted = false; // from --trusted-address: held to no limit per address

    bool has_static_data = false;
    std::string client_version; // the static data up to its terminating zero

    uint64_t connected_ms = 0; // must log in by connected_ms + the login deadline
    uint64_t heard_ms = 0;     // when its latest packet arrived (or it connected)
    bool has_logged_in = false; // once, so the deadline no longer applies
    Session_Phase phase = Session_Phase::Connected;
    int64_t account_id = 0;
    std::string user_name;
    std::optional<uint8_t> player_id; // In_World
    uint64_t entered_ms = 0;          // In_World since (server clock)

    // While a password is being hashed or checked, what else arrives waits here.
    bool awaiting_password = false;
    std::deque<std::vector<uint8_t>> held;
    std::optional<Account_Fields> pending_creation; // the account whose password is being hashed
    std::optional<Account_Record> pending_login;    // the account whose password is being checked

    // While another world is asked to give up the character being entered (what else arrives
    // waits in held meanwhile).
    struct Entering {
        std::string name;
        uint64_t give_up_at = 0; // server clock, ms: the holder is alive but keeps it
        uint64_t next_try = 0;
    };
    std::optional<Entering> entering;

    Packet_Budget budget;
    Input_Budget input; // In_World: its moves, shots and chat lines
    Warning_Limit log_lines; // refusals and warnings it causes, repeatable at will


    // Whether what arrives must wait: a password being checked, a character held elsewhere.
    bool Waiting() const { return awaiting_password || entering.has_value(); }

    std::string Who() const { return address + " (peer " + std::to_string(peer) + ")"; }
};
