#pragma once
// Bot: one headless player over the game's own transport and catalogue. It creates its account
// (an existing one answers 1, which is fine) and then logs in, so that bots sharing an address
// never fail a login and trip the server's throttle; creates its character if the account has
// none of that name; enters the world; then walks between random reachable points, fires now and
// then at the nearest player of its map and says a line now and then. Many bots run in one
// process, each with its own connection; Update drives one of them.
//
// Until it plays, what goes wrong (no answer to its connection, the server full or closing it, a
// refused login) is tried again on a new connection after a pause that doubles each time, a few
// times; connections are started only as the pacer shared by the bots allows, so that bots on one
// address keep to the server's limit of connection attempts a second.
#include "net/transport_client.h"
#include "net/transport_wire.h"
#include "game/body.h"
#include "game/collision_world.h"
#include "game/weapon_rules.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>

class World_Maps;
struct Message_Header;
class Bit_Reader;

struct Bot_Settings {
    std::string host = "127.0.0.1";
    uint16_t port = SERVER_PORT;
    std::string local_address; // its connection's own address ("" any)
    std::string user;     // account name (3 to 14 characters)
    std::string password; // 3 to 14 characters
    std::string character;
    std::string version = CLIENT_VERSION;
    // Mean pauses between a bot's actions, in milliseconds; 0 never.
    uint32_t walk_pause_ms = 2000;
    uint32_t fire_pause_ms = 3000;
    uint32_t chat_pause_ms = 20000;
    // Mean pause between new orders while a walk is under way (a person clicking ahead of its
    // walk); 0: a walk is ended before the next begins.
    uint32_t click_pause_ms = 0;
    float fire_range = 500; // pixels to the nearest player
    // A connection not made by then is given up and tried again.
    uint32_t connect_timeout_ms = 5000;
    int tries = 4;                 // connections tried before giving up
    uint32_t first_pause_ms = 1000; // before the second try; doubling
};

// Connection attempts a second, shared by the bots of one process; 0 unpaced.
class Connect_Pacer {
public:
    explicit Connect_Pacer(uint32_t per_second) : per_second(per_second) {}
    // Whether one more connection may start now; counted when it may.
    bool Take(uint32_t now);

private:
    uint32_t per_second;
    bool started = false;
    uint32_t next = 0;
};

class Bot {
public:
    enum class State {
        Waiting, // for its (next) connection
        Connecting, Creating_Account, Logging_In, Listing, Creating_Character, Entering, Playing, Gone
    };

    // pacer (not owned; may be null) paces its connections with those of other bots.
    Bot(Bot_Settings settings, const World_Maps& maps, uint32_t seed, Connect_Pacer* pacer = nullptr);
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    void Start();              // connects as soon as the pacer lets it
    void Update(uint32_t now); // every waiting packet, then walking and acting
    void Stop();               // leaves the server

    State Current_State() const { return state; }
    bool Has_Played() const { return has_played; } // entered the world at least once
    const std::string& Problem() const { return problem; } // why it is Gone, when it is
    uint8_t Player_Id() const { return player_id; }
    uint8_t Map_Id() const { return map_id; }
    // Where its character stands or walks, once it plays.
    bool Position(float& x, float& y) const;
    uint32_t Moves_Sent() const { return moves_sent; }
    uint32_t Shots_Sent() const { return shots_sent; }
    // The server's packets it has taken (connection events aside) and their bytes, since it started.
    uint64_t Packets_Received() const { return packets_received; }
    uint64_t Bytes_Received() const { return bytes_received; }
    Transport_Client& Connection() { return client; }

    // Called with every game message received while playing (id, header, the bytes after the id).
    std::function<void(uint8_t id, const Message_Header& header, Bit_Reader& body)> on_message;

private:
    struct Seen_Player {
        float x = 0, y = 0;
    };
    void Handle(const uint8_t* data, size_t length, uint32_t now);
    void Handle_Reply(uint8_t id, Bit_Reader& in, uint32_t now);
    void Handle_Play(uint8_t id, const Message_Header& header, Bit_Reader& in, uint32_t now);
    void Play(uint32_t now);
    void Walk_Somewhere();
    void Fire_At_Nearest(uint32_t now);
    void Say_Something();
    void Connect(uint32_t now);
    // Before playing: tried again on a new connection after a pause, or given up after the
    // last try.
    void Try_Again(const std::string& why, uint32_t now);
    void Give_Up(const std::string& why);
    template <typename Message> void Send(const Message& message);
    uint32_t Pause(uint32_t mean_ms); // a random pause around the mean

    Bot_Settings settings;
    const World_Maps& maps;
    std::minstd_rand random;
    Connect_Pacer* pacer;
    Transport_Client client;
    State state = State::Waiting;
    std::string problem;
    bool has_played = false;
    int tries = 0;            // connections started
    uint32_t next_try = 0;    // Waiting: not before then
    uint32_t connecting_since = 0;
    uint64_t packets_received = 0, bytes_received = 0;

    uint8_t player_id = 0;
    uint8_t map_id = 0;
    // The bot's own: its body alone, on the grid of the map it is on; the body once it plays.
    Collision_World world{nullptr};
    std::optional<Body> body;
    std::map<uint8_t, Seen_Player> others; // the players of this bot's map
    uint32_t last_update = 0;
    uint32_t next_walk = 0, next_fire = 0, next_chat = 0;
    uint32_t last_shot[WEAPON_KINDS] = {};
    bool fired[WEAPON_KINDS] = {};
    uint32_t moves_sent = 0, shots_sent = 0;
};
