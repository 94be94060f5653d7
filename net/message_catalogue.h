#pragma once
// Every game message, its writer and its reader, shared by the client, the server and the bot.
//
// Encoding: each message is one transport packet; every field is whole bytes, little-endian;
// f32 is IEEE 754 single; bool is one byte (0 false, anything else true); str is the string
// field of net/string_field.h, read with the limit given as str(L).
//
// Header: [u8 23, u32 sender's clock] only when time-stamped, then u8 message id. The transport
// has already turned the stamp into the receiver's clock. Writers below write from the id on;
// a time-stamped message is Write_Time_Stamp followed by the writer. The client always stamps its
// weapon and move messages (Build_Weapon_Fired, Build_Player_Moving).
//
// Readers start after the id (Read_Header reads the prefix and the id) and answer false when a
// fixed-size field runs past the end; string reads do not fail. What is left unread is the
// caller's to test. The server's readers of client messages read strings whole and fail on a
// string cut short instead.
//
// Each message below describes its fields once, in wire order (its Describe, through the calls
// of net/message_fields.h): its writer, its reader and the layout table of docs/net.md all come
// from that description. CATALOGUE_MESSAGES lists them all (CLIENT_MESSAGES, which the server
// reads as its requests, then SERVER_MESSAGES); a new message is a struct here with its Describe,
// a line in its list, its id in message_ids.h, and its handler.
#include "game/chat_types.h"
#include "net/message_ids.h"
#include "net/packet.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Bit_Reader;
class Bit_Stream;

constexpr size_t NAME_LIMIT = 256;        // str(256)
constexpr size_t SERVER_TEXT_LIMIT = 1024; // str(1024)
constexpr size_t RELIABILITY_TEST_VALUES = 100;

struct Delivery {
    int priority;
    int reliability;
    int channel;
};
constexpr Delivery REQUEST_DELIVERY{LOW_PRIORITY, RELIABLE_ORDERED, 0};
constexpr Delivery CHAT_TEXT_DELIVERY{LOW_PRIORITY, RELIABLE_ORDERED, 0};
constexpr Delivery WEAPON_FIRED_DELIVERY{HIGH_PRIORITY, RELIABLE_ORDERED, 0};
constexpr Delivery PLAYER_MOVING_DELIVERY{HIGH_PRIORITY, RELIABLE_ORDERED, 0};

struct Message_Header {
    bool time_stamped = false;
    uint32_t time_stamp = 0; // 0 when the message had none
    uint8_t id = 0;
    bool operator==(const Message_Header&) const = default;
};

void Write_Time_Stamp(Bit_Stream& stream, uint32_t time);

// Where a header read stopped.
enum class Header_Read {
    WHOLE,
    NO_ID,             // not even the first byte
    STAMP_CUT,         // 23, then fewer than four bytes of stamp
    NO_ID_AFTER_STAMP, // a whole stamp and nothing after it
};
// A stamp is read in front of the id only where one may come: elsewhere a first byte of 23 is
// the id itself (the front-end exchanges other than entering the world hand it on as such).
enum class Stamp { MAY_COME, NOT_EXPECTED };
Header_Read Read_Header(Bit_Reader& stream, Message_Header& header, Stamp stamp);
// The whole header, with a stamp read when there is one.
bool Read_Header(Bit_Reader& stream, Message_Header& header);

// A shot and a move order as the client sends them; the server hands them on with the player's id
// in front.
template <class Fields, class Message>
void Describe_Shot(Fields& f, Message& m)
{
    f.U8("kind", m.kind);
    f.F32("spawn x", m.spawn_x);
    f.F32("spawn y", m.spawn_y);
    f.F32("aim x", m.aim_x);
    f.F32("aim y", m.aim_y);
}
template <class Fields, class Message>
void Describe_Move(Fields& f, Message& m)
{
    f.F32("x", m.x);
    f.F32("y", m.y);
    f.U16("target x", m.target_x);
    f.U16("target y", m.target_y);
}

// The walk of a player record: where a walking player goes and how fast.
template <class Fields, class Record>
void Describe_Walk(Fields& f, Record& r)
{
    f.When(r.walking, "if walking", [&] {
        f.F32("vx", r.vx);
        f.F32("vy", r.vy);
        f.U16("target x", r.target_x);
        f.U16("target y", r.target_y);
    });
}

namespace To_Server {

struct Chat_Text {
    static constexpr uint8_t ID = MSGID_CHAT_TEXT;
    static constexpr Delivery DELIVERY = CHAT_TEXT_DELIVERY;
    std::string text;
    bool operator==(const Chat_Text&) const = default;
    template <class Fields, class Self> static void Describe(Fields& f, Self& m) { f.Str("text", m.text); }
};
// Always stamped with the client's clock when it fires (Build_Weapon_Fired).
struct Weapon_Fired {
    static constexpr uint8_t ID = MSGID_WEAPON_FIRED;
    static constexpr Delivery DELIVERY = WEAPON_FIRED_DELIVERY;
    uint8_t kind = 0; // 0 bullet gun, 1 burst gun, 2 rocket launcher
    float spawn_x = 0, spawn_y = 0, aim_x = 0, aim_y = 0;
    bool operator==(const Weapon_Fired&) const = default;
    template <class Fields, class Self> static void Describe(Fields& f, Self& m)
    {
        Describe_Shot(f, m);
    }
};
// Always stamped with the clock of the move order (Build_Player_Moving).
struct Player_Moving {
    static constexpr uint8_t ID = MSGID_PLAYER_MOVING;
    static constexpr Delivery DELIVERY = PLAYER_MOVING_DELIVERY;
    float x = 0, y = 0;
    uint16_t target_x = 0, target_y = 0;
    bool operator==(const Player_Moving&) const = default;
    template <class Fields, class Self> static void Describe(Fields& f, Self& m)
    {
        Describe_Move(f, m);
    }
};
struct Account_Creation_Request {
    static constexpr uint8_t ID = MSGID_ACCOUNT_CREATION_REQUEST;
    static constexpr Delivery DELIVERY = REQUEST_DELIVERY;
    std::string user_name, password, first_name, last_name, email;
    bool operator==(const Account_Creation_Request&) const = default;
    template <class Fields, class Self> static void Describe(Fields& f, Self& m)
    {
        f.Str("user name", m.user_name);
        f.Str("password", m.password);
        f.Str("first name", m.first_name);
        f.Str("last name", m.last_name);
        f.Str("e-mail address", m.email);
    }
};
struct Login_Request {
    static constexpr uint8_t ID = MSGID_LOGIN_REQUEST;
    static constexpr Delivery DELIVERY = REQUEST_DELIVERY;
    std::string user_name, password;
    bool operator==(const Login_Request&) const = default;
    template <class Fields, class Self> static void Describe(Fields& f, Self& m)
    {
        f.Str("user name", m.user_name);
        f.Str("password", m.password);
    }
};
struct Character_Selection_Request {
    static constexpr uint8_t ID = MSGID_CHARACTER_SELECTION_REQUEST;
    static constexpr Delivery DELIVERY = REQUEST_DELIVERY;
    bool operator==(const Character_Selection_Request&) const = default;
    template <class Fields, class Self> static void Describe(Fields&, Self&) {}
};
struct Character_Creation_Request {
    static constexpr uint8_t ID = MSGID_CHARACTER_CREATION_REQUEST;
    static constexpr Delivery DELIVERY = REQUEST_DELIVERY;
    std::string name;
    bool operator==(const Character_Creation_Request&) const = default;
    template <class Fields, class Self> static void Describe(Fields& f, Self& m) { f.Str("name", m.name); }
};
struct Character_Deletion_Request {
    static constexpr uint8_t ID = MSGID_CHARACTER_DELETION_REQUEST;
    static constexpr Delivery DELIVERY = REQUEST_DELIVERY;
    std::string name;
    bool operator==(const Character_Deletion_Request&) const = default;
    template <class Fields, class Self> static void Describe(Fields& f, Self& m) { f.Str("name", m.name); }
};
struct Entering_World_Request {
    static constexpr uint8_t ID = MSGID_ENTERING_WORLD_REQUEST;
    static constexpr Delivery DELIVERY = REQUEST_DELIVERY;
    std::string name;
    bool operator==(const Entering_World_Request&) const = default;
    template <class Fields, class Self> static void Describe(Fields& f, Self& m) { f.Str("name", m.name); }
};

} // namespace To_Server

namespace To_Client {

struct New_Player_Joined {
    static constexpr uint8_t ID = MSGID_NEW_PLAYER_JOINED;
    uint8_t player_id = 0;
    float x = 0, y = 0;
    std::string name;
    bool operator==(const New_Player_Joined&) const = default;
    template <class Fields, class Self> static void Describe(Fields& f, Self& m)
    {
        f.U8("player id", m.player_id);
        f.F32("x", m.x);
        f.F32("y", m.y);
        f.Str("name", m.name, NAME_LIMIT);
    }
};
struct Player_Disconnected {
    static constexpr uint8_t ID = MSGID_PLAYER_DISCONNECTED;
    uint8_t player_id = 0;
    bool operator==(const Player_Disconnected&) const = default;
    template <class Fields, class Self> static void Describe(Fields& f, Self& m) { f.U8("player id", m.player_id); }
};
struct Chat_Text {
    static constexpr uint8_t ID = MSGID_CHAT_TEXT;
    uint8_t chat_type = 0; // a Chat_Type (game/chat_types.h), or any other byte a server sends
    uint8_t speaker_id = 0;
    std::string text;
    bool operator==(const Chat_Text&) const = default;
    // A type above 4 has nothing after it (the client ends on it).
    template <class Fields, class Self> static void Describe(Fields& f, Self& m)
    {
        f.U8("chat type", m.chat_type);
        f.When(Chat_Type_Has_Speaker(m.chat_type), "if the type is 0, 3 or 4",
               [&] { f.U8("speaker id", m.speaker_id); });
        f.When(Chat_Type_Is_Known(m.chat_type), "if the type is 4 or less",
               [&] { f.Str("text", m.text, NAME_LIMIT); });
    }
};
struct Weapon_Fired {
    static constexpr uint8_t ID = MSGID_WEAPON_FIRED;
    uint8_t shooter_id = 0;
    uint8_t kind = 0;
    float spawn_x = 0, spawn_y = 0, aim_x = 0, aim_y = 0;
    bool operator==(const Weapon_Fired&) const = default;
    template <class Fields, class Self> static void Describe(Fields& f, Self& m)
    {
        f.U8("shooter id", m.shooter_id);
        Describe_Shot(f, m);
    }
};
struct Player_Moving {
    static constexpr uint8_t ID = MSGID_PLAYER_MOVING;
    uint8_t player_id = 0;
    float x = 0, y = 0;
    uint16_t target_x = 0, target_y = 0;
    bool operator==(const Player_Moving&) const = default;
    template <class Fields, class Self> static void Describe(Fields& f, Self& m)
    {
        f.U8("player id", m.player_id);
        Describe_Move(f, m);
    }
};
// A player already on the map the local player enters.
struct Map_Player {
    uint8_t player_id = 0;
    bool known = false;   // the server has told this client about the player before
    std::string name;     // only when not known
    float x = 0, y = 0;
    bool walking = false;
    float vx = 0, vy = 0; // only when walking
    uint16_t target_x = 65535, target_y = 65535;
    bool operator==(const Map_Player&) const = default;
};
struct Your_Entering_A_Map {
    static constexpr uint8_t ID = MSGID_YOUR_ENTERING_A_MAP;
    float x = 0, y = 0;
    uint8_t map_id = 0;
    std::vector<Map_Player> players;
    bool operator==(const Your_Entering_A_Map&) const = default;
    // Each record is a part (Take_Part).
    template <class Fields, class Self> static void Describe(Fields& f, Self& m)
    {
        f.F32("x", m.x);
        f.F32("y", m.y);
        f.U8("map id", m.map_id);
        f.Count("player count N", m.players);
        f.Records("N times", m.players, [&](auto& player) {
            f.U8("player id", player.player_id);
            f.Bool("known", player.known);
            f.When(!player.known, "if not known", [&] { f.Str("name", player.name, NAME_LIMIT); });
            f.F32("x", player.x);
            f.F32("y", player.y);
            f.Bool("walking", player.walking);
            Describe_Walk(f, player);
            f.Part(player);
        });
    }
};
struct Player_Entering_Your_Map {
    static constexpr uint8_t ID = MSGID_PLAYER_ENTERING_YOUR_MAP;
    uint8_t player_id = 0;
    bool known = false;
    std::string name; // only when not known
    float x = 0, y = 0;
    bool operator==(const Player_Entering_Your_Map&) const = default;
    template <class Fields, class Self> static void Describe(Fields& f, Self& m)
    {
        f.U8("player id", m.player_id);
        f.Bool("known", m.known);
        f.When(!m.known, "if not known", [&] { f.Str("name", m.name, NAME_LIMIT); });
        f.F32("x", m.x);
        f.F32("y", m.y);
    }
};
struct Player_Leaving_Your_Map {
    static constexpr uint8_t ID = MSGID_PLAYER_LEAVING_YOUR_MAP;
    uint8_t player_id = 0;
    uint8_t map_id = 0;
    bool operator==(const Player_Leaving_Your_Map&) const = default;
    // The player id is a part: the map byte is read only when it is taken.
    template <class Fields, class Self> static void Describe(Fields& f, Self& m)
    {
        f.U8("player id", m.player_id);
        f.Part(m.player_id);
        f.U8("map id it goes to", m.map_id);
    }
};
struct Hit {
    static constexpr uint8_t ID = MSGID_HIT;
    uint8_t player_id = 0;
    uint16_t damage = 0;
    bool operator==(const Hit&) const = default;
    template <class Fields, class Self> static void Describe(Fields& f, Self& m)
    {
        f.U8("player id", m.player_id);
        f.U16("damage", m.damage);
    }
};
struct Missed {
    static constexpr uint8_t ID = MSGID_MISSED;
    uint8_t player_id = 0;
    bool operator==(const Missed&) const = default;
    template <class Fields, class Self> static void Describe(Fields& f, Self& m) { f.U8("player id", m.player_id); }
};
struct Player_Died {
    static constexpr uint8_t ID = MSGID_PLAYER_DIED;
    uint8_t player_id = 0;
    float x = 0, y = 0;
    bool operator==(const Player_Died&) const = default;
    template <class Fields, class Self> static void Describe(Fields& f, Self& m)
    {
        f.U8("player id", m.player_id);
        f.F32("respawn x", m.x);
        f.F32("respawn y", m.y);
    }
};
struct Server_Text {
    static constexpr uint8_t ID = MSGID_SERVER_TEXT;
    std::string text;
    bool operator==(const Server_Text&) const = default;
    template <class Fields, class Self> static void Describe(Fields& f, Self& m)
    {
        f.Str("text", m.text, SERVER_TEXT_LIMIT);
    }
};
struct Reliability_Test {
    static constexpr uint8_t ID = MSGID_RELIABLITY_TEST;
    std::array<uint8_t, RELIABILITY_TEST_VALUES> values{};
    bool operator==(const Reliability_Test&) const = default;
    // Each value is a part.
    template <class Fields, class Self> static void Describe(Fields& f, Self& m)
    {
        f.Repeated(m.values, [&](auto& value) {
            f.U8("value", value);
            f.Part(value);
        });
    }
};
struct Account_Creation_Reply {
    static constexpr uint8_t ID = MSGID_ACCOUNT_CREATION_REPLY;
    uint8_t result = 0; // 0 created, 1 name taken
    bool operator==(const Account_Creation_Reply&) const = default;
    template <class Fields, class Self> static void Describe(Fields& f, Self& m) { f.U8("result", m.result); }
};
struct Login_Request_Reply {
    static constexpr uint8_t ID = MSGID_LOGIN_REQUEST_REPLY;
    uint8_t result = 0; // 0 accepted, 1 invalid, 2 already logged in
    bool operator==(const Login_Request_Reply&) const = default;
    template <class Fields, class Self> static void Describe(Fields& f, Self& m) { f.U8("result", m.result); }
};
struct Static_Data {
    static constexpr uint8_t ID = MSGID_STATIC_DATA;
    std::string file_name; // the outdated client must fetch
    bool operator==(const Static_Data&) const = default;
    template <class Fields, class Self> static void Describe(Fields& f, Self& m)
    {
        f.Str("file name", m.file_name, NAME_LIMIT);
    }
};
struct Character_Selection_Reply {
    static constexpr uint8_t ID = MSGID_CHARACTER_SELECTION_REPLY;
    uint8_t result = 0;             // 0 success, 1 failure
    std::vector<std::string> names; // only when result is 0
    bool operator==(const Character_Selection_Reply&) const = default;
    template <class Fields, class Self> static void Describe(Fields& f, Self& m)
    {
        f.U8("result", m.result);
        f.When(m.result == 0, "if the result is 0", [&] {
            f.Count("name count N", m.names);
            f.Records("N times", m.names, [&](auto& name) { f.Str("name", name, NAME_LIMIT); });
        });
    }
};
struct Character_Creation_Reply {
    static constexpr uint8_t ID = MSGID_CHARACTER_CREATION_REPLY;
    uint8_t result = 0; // 0 created, 1 name used
    bool operator==(const Character_Creation_Reply&) const = default;
    template <class Fields, class Self> static void Describe(Fields& f, Self& m) { f.U8("result", m.result); }
};
struct Character_Deletion_Reply {
    static constexpr uint8_t ID = MSGID_CHARACTER_DELETION_REPLY;
    uint8_t result = 0; // 0 deleted
    bool operator==(const Character_Deletion_Reply&) const = default;
    template <class Fields, class Self> static void Describe(Fields& f, Self& m) { f.U8("result", m.result); }
};
// A player already on the map the local player starts on.
struct Welcome_Player {
    uint8_t player_id = 0;
    float x = 0, y = 0;
    bool walking = false;
    float vx = 0, vy = 0; // only when walking
    uint16_t target_x = 65535, target_y = 65535;
    std::string name;
    bool operator==(const Welcome_Player&) const = default;
};
struct Welcome_To_The_Game {
    static constexpr uint8_t ID = MSGID_WELCOME_TO_THE_GAME;
    uint8_t player_id = 0; // the local player's
    uint8_t map_id = 0;
    float x = 0, y = 0;
    std::string welcome_text;
    std::vector<Welcome_Player> players;
    bool operator==(const Welcome_To_The_Game&) const = default;
    // The message up to its player count is a part (its head).
    template <class Fields, class Self> static void Describe(Fields& f, Self& m)
    {
        f.U8("own player id", m.player_id);
        f.U8("map id", m.map_id);
        f.F32("x", m.x);
        f.F32("y", m.y);
        f.Str("welcome text", m.welcome_text, NAME_LIMIT);
        f.Count("player count N", m.players);
        f.Part(m);
        f.Records("N times", m.players, [&](auto& player) {
            f.U8("player id", player.player_id);
            f.F32("x", player.x);
            f.F32("y", player.y);
            f.Bool("walking", player.walking);
            Describe_Walk(f, player);
            f.Str("name", player.name, NAME_LIMIT);
        });
    }
};

} // namespace To_Client

// Every message of the catalogue, each direction's in the order of its ids' table.
#define CLIENT_MESSAGES(X)                                                                        \
    X(To_Server::Chat_Text)                                                                       \
    X(To_Server::Weapon_Fired)                                                                    \
    X(To_Server::Player_Moving)                                                                   \
    X(To_Server::Account_Creation_Request)                                                        \
    X(To_Server::Login_Request)                                                                   \
    X(To_Server::Character_Selection_Request)                                                     \
    X(To_Server::Character_Creation_Request)                                                      \
    X(To_Server::Character_Deletion_Request)                                                      \
    X(To_Server::Entering_World_Request)
#define SERVER_MESSAGES(X)                                                                        \
    X(To_Client::New_Player_Joined)                                                               \
    X(To_Client::Player_Disconnected)                                                             \
    X(To_Client::Chat_Text)                                                                       \
    X(To_Client::Weapon_Fired)                                                                    \
    X(To_Client::Player_Moving)                                                                   \
    X(To_Client::Your_Entering_A_Map)                                                             \
    X(To_Client::Player_Entering_Your_Map)                                                        \
    X(To_Client::Player_Leaving_Your_Map)                                                         \
    X(To_Client::Hit)                                                                             \
    X(To_Client::Missed)                                                                          \
    X(To_Client::Player_Died)                                                                     \
    X(To_Client::Server_Text)                                                                     \
    X(To_Client::Reliability_Test)                                                                \
    X(To_Client::Account_Creation_Reply)                                                          \
    X(To_Client::Login_Request_Reply)                                                             \
    X(To_Client::Static_Data)                                                                     \
    X(To_Client::Character_Selection_Reply)                                                       \
    X(To_Client::Character_Creation_Reply)                                                        \
    X(To_Client::Character_Deletion_Reply)                                                        \
    X(To_Client::Welcome_To_The_Game)
#define CATALOGUE_MESSAGES(X) CLIENT_MESSAGES(X) SERVER_MESSAGES(X)

// Writers write from the id on; readers start after it.
#define DECLARE_MESSAGE_IO(Message)                                                               \
    void Write_Message(Bit_Stream& stream, const Message& message);                               \
    bool Read_Message(Bit_Reader& stream, Message& message);
CATALOGUE_MESSAGES(DECLARE_MESSAGE_IO)
#undef DECLARE_MESSAGE_IO

// The client acts on some messages part by part while they are read, so that what it does
// before a bad part stays in the order the parts came. These readers hand each part over as soon
// as they have it, and stop, answering true with the rest unread, where take answers false.
template <class Part>
using Take_Part = std::function<bool(const Part&)>;
// Each player record in turn.
bool Read_Message(Bit_Reader& stream, To_Client::Your_Entering_A_Map& message,
                  const Take_Part<To_Client::Map_Player>& take_player);
// The player id; the map byte is read only when take answers true.
bool Read_Message(Bit_Reader& stream, To_Client::Player_Leaving_Your_Map& message,
                  const Take_Part<uint8_t>& take_player_id);
// Each value in turn.
bool Read_Message(Bit_Reader& stream, To_Client::Reliability_Test& message, const Take_Part<uint8_t>& take_value);
// The message up to its player count, before the first record.
bool Read_Message(Bit_Reader& stream, To_Client::Welcome_To_The_Game& message,
                  const Take_Part<To_Client::Welcome_To_The_Game>& take_head);

// The client's three senders build their bytes here, so the server's tests and the bot send
// exactly what the client does.
void Build_Chat_Text(Bit_Stream& stream, const char* text);
void Build_Weapon_Fired(Bit_Stream& stream, uint32_t time, uint8_t kind, float spawn_x,
                        float spawn_y, float aim_x, float aim_y);
// False, with nothing written and error saying why, when a target is not strictly between -1
// and 65536 (or not a number).
bool Build_Player_Moving(Bit_Stream& stream, uint32_t time, float x, float y, float target_x,
                         float target_y, std::string& error);

// The move target conversion: boost's numeric_cast to u16, truncating toward zero.
bool Move_Target_To_U16(float target, uint16_t& out, std::string& error);
