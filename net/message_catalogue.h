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
// Client to server                     layout after the id                               sent as
//   57 MSGID_CHAT_TEXT                   str text                                          3,3,0
//   58 MSGID_WEAPON_FIRED  (stamped)     u8 kind, f32 spawn x, spawn y, aim x, aim y      1,3,0
//   79 MSGID_PLAYER_MOVING (stamped)     f32 x, f32 y, u16 target x, u16 target y         1,3,0
//   60 MSGID_ACCOUNT_CREATION_REQUEST    str user, password, first name, last name, mail   3,3,0
//   62 MSGID_LOGIN_REQUEST               str user name, str password                       3,3,0
//   64 MSGID_CHARACTER_SELECTION_REQUEST nothing                                           3,3,0
//   66 MSGID_CHARACTER_CREATION_REQUEST  str name                                          3,3,0
//   68 MSGID_CHARACTER_DELETION_REQUEST  str name                                          3,3,0
//   70 MSGID_ENTERING_WORLD_REQUEST      str name                                          3,3,0
// Server to client
//   49 MSGID_NEW_PLAYER_JOINED         u8 id, f32 x, f32 y, str(256) name
//   55 MSGID_PLAYER_DISCONNECTED       u8 id
//   57 MSGID_CHAT_TEXT                 u8 type; u8 speaker id if type is 0, 3 or 4;
//                                      str(256) text if type <= 4 (a type above 4 has nothing
//                                      after it; the client ends on it, Chat_Type_Is_Known)
//   58 MSGID_WEAPON_FIRED              u8 shooter id, u8 kind, f32 spawn x, spawn y, aim x, aim y
//   79 MSGID_PLAYER_MOVING             u8 id, f32 x, f32 y, u16 target x, u16 target y
//   72 MSGID_YOUR_ENTERING_A_MAP       f32 x, f32 y, u8 map id, u8 N, N times:
//                                      u8 id, bool known, [str(256) name if not known], f32 x,
//                                      f32 y, bool walking, [f32 vx, f32 vy, u16 tx, u16 ty]
//   73 MSGID_PLAYER_ENTERING_YOUR_MAP  u8 id, bool known, [str(256) name if not known], f32 x, y
//   74 MSGID_PLAYER_LEAVING_YOUR_MAP   u8 id, u8 map id it goes to
//   75 MSGID_HIT                       u8 id, u16 damage
//   76 MSGID_MISSED                    u8 id
//   77 MSGID_PLAYER_DIED               u8 id, f32 respawn x, f32 respawn y
//   80 MSGID_SERVER_TEXT               str(1024) text
//  250 MSGID_RELIABLITY_TEST           100 x u8
//   61 MSGID_ACCOUNT_CREATION_REPLY    u8 result (0 created, 1 name taken)
//   63 MSGID_LOGIN_REQUEST_REPLY       u8 result (0 accepted, 1 invalid, 2 already logged in)
//   78 MSGID_STATIC_DATA               str(256) file the outdated client must fetch
//   65 MSGID_CHARACTER_SELECTION_REPLY u8 result; if 0: u8 N, N x str(256) name
//   67 MSGID_CHARACTER_CREATION_REPLY  u8 result (0 created, 1 name used)
//   69 MSGID_CHARACTER_DELETION_REPLY  u8 result (0 deleted)
//   71 MSGID_WELCOME_TO_THE_GAME       u8 own id, u8 map id, f32 x, f32 y, str(256) text, u8 N,
//                                      N times: u8 id, f32 x, f32 y, bool walking,
//                                      [f32 vx, f32 vy, u16 tx, u16 ty], str(256) name
// Counts are u8: a writer given more than 255 entries writes the first 255.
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

namespace To_Server {

struct Chat_Text {
    static constexpr uint8_t ID = MSGID_CHAT_TEXT;
    std::string text;
    bool operator==(const Chat_Text&) const = default;
};
struct Weapon_Fired {
    static constexpr uint8_t ID = MSGID_WEAPON_FIRED;
    uint8_t kind = 0; // 0 bullet gun, 1 burst gun, 2 rocket launcher
    float spawn_x = 0, spawn_y = 0, aim_x = 0, aim_y = 0;
    bool operator==(const Weapon_Fired&) const = default;
};
struct Player_Moving {
    static constexpr uint8_t ID = MSGID_PLAYER_MOVING;
    float x = 0, y = 0;
    uint16_t target_x = 0, target_y = 0;
    bool operator==(const Player_Moving&) const = default;
};
struct Account_Creation_Request {
    static constexpr uint8_t ID = MSGID_ACCOUNT_CREATION_REQUEST;
    std::string user_name, password, first_name, last_name, email;
    bool operator==(const Account_Creation_Request&) const = default;
};
struct Login_Request {
    static constexpr uint8_t ID = MSGID_LOGIN_REQUEST;
    std::string user_name, password;
    bool operator==(const Login_Request&) const = default;
};
struct Character_Selection_Request {
    static constexpr uint8_t ID = MSGID_CHARACTER_SELECTION_REQUEST;
    bool operator==(const Character_Selection_Request&) const = default;
};
struct Character_Creation_Request {
    static constexpr uint8_t ID = MSGID_CHARACTER_CREATION_REQUEST;
    std::string name;
    bool operator==(const Character_Creation_Request&) const = default;
};
struct Character_Deletion_Request {
    static constexpr uint8_t ID = MSGID_CHARACTER_DELETION_REQUEST;
    std::string name;
    bool operator==(const Character_Deletion_Request&) const = default;
};
struct Entering_World_Request {
    static constexpr uint8_t ID = MSGID_ENTERING_WORLD_REQUEST;
    std::string name;
    bool operator==(const Entering_World_Request&) const = default;
};

} // namespace To_Server

namespace To_Client {

struct New_Player_Joined {
    static constexpr uint8_t ID = MSGID_NEW_PLAYER_JOINED;
    uint8_t player_id = 0;
    float x = 0, y = 0;
    std::string name;
    bool operator==(const New_Player_Joined&) const = default;
};
struct Player_Disconnected {
    static constexpr uint8_t ID = MSGID_PLAYER_DISCONNECTED;
    uint8_t player_id = 0;
    bool operator==(const Player_Disconnected&) const = default;
};
struct Chat_Text {
    static constexpr uint8_t ID = MSGID_CHAT_TEXT;
    uint8_t chat_type = 0;
    uint8_t speaker_id = 0; // types 0, 3 and 4
    std::string text;       // types 0 to 4
    bool operator==(const Chat_Text&) const = default;
};
constexpr bool Chat_Type_Is_Known(uint8_t chat_type)
{
    return chat_type <= 4;
}
struct Weapon_Fired {
    static constexpr uint8_t ID = MSGID_WEAPON_FIRED;
    uint8_t shooter_id = 0;
    uint8_t kind = 0;
    float spawn_x = 0, spawn_y = 0, aim_x = 0, aim_y = 0;
    bool operator==(const Weapon_Fired&) const = default;
};
struct Player_Moving {
    static constexpr uint8_t ID = MSGID_PLAYER_MOVING;
    uint8_t player_id = 0;
    float x = 0, y = 0;
    uint16_t target_x = 0, target_y = 0;
    bool operator==(const Player_Moving&) const = default;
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
};
struct Player_Entering_Your_Map {
    static constexpr uint8_t ID = MSGID_PLAYER_ENTERING_YOUR_MAP;
    uint8_t player_id = 0;
    bool known = false;
    std::string name; // only when not known
    float x = 0, y = 0;
    bool operator==(const Player_Entering_Your_Map&) const = default;
};
struct Player_Leaving_Your_Map {
    static constexpr uint8_t ID = MSGID_PLAYER_LEAVING_YOUR_MAP;
    uint8_t player_id = 0;
    uint8_t map_id = 0;
    bool operator==(const Player_Leaving_Your_Map&) const = default;
};
struct Hit {
    static constexpr uint8_t ID = MSGID_HIT;
    uint8_t player_id = 0;
    uint16_t damage = 0;
    bool operator==(const Hit&) const = default;
};
struct Missed {
    static constexpr uint8_t ID = MSGID_MISSED;
    uint8_t player_id = 0;
    bool operator==(const Missed&) const = default;
};
struct Player_Died {
    static constexpr uint8_t ID = MSGID_PLAYER_DIED;
    uint8_t player_id = 0;
    float x = 0, y = 0;
    bool operator==(const Player_Died&) const = default;
};
struct Server_Text {
    static constexpr uint8_t ID = MSGID_SERVER_TEXT;
    std::string text;
    bool operator==(const Server_Text&) const = default;
};
struct Reliability_Test {
    static constexpr uint8_t ID = MSGID_RELIABLITY_TEST;
    std::array<uint8_t, RELIABILITY_TEST_VALUES> values{};
    bool operator==(const Reliability_Test&) const = default;
};
struct Account_Creation_Reply {
    static constexpr uint8_t ID = MSGID_ACCOUNT_CREATION_REPLY;
    uint8_t result = 0;
    bool operator==(const Account_Creation_Reply&) const = default;
};
struct Login_Request_Reply {
    static constexpr uint8_t ID = MSGID_LOGIN_REQUEST_REPLY;
    uint8_t result = 0;
    bool operator==(const Login_Request_Reply&) const = default;
};
struct Static_Data {
    static constexpr uint8_t ID = MSGID_STATIC_DATA;
    std::string file_name;
    bool operator==(const Static_Data&) const = default;
};
struct Character_Selection_Reply {
    static constexpr uint8_t ID = MSGID_CHARACTER_SELECTION_REPLY;
    uint8_t result = 0;             // 0 success, 1 failure
    std::vector<std::string> names; // only when result is 0
    bool operator==(const Character_Selection_Reply&) const = default;
};
struct Character_Creation_Reply {
    static constexpr uint8_t ID = MSGID_CHARACTER_CREATION_REPLY;
    uint8_t result = 0;
    bool operator==(const Character_Creation_Reply&) const = default;
};
struct Character_Deletion_Reply {
    static constexpr uint8_t ID = MSGID_CHARACTER_DELETION_REPLY;
    uint8_t result = 0;
    bool operator==(const Character_Deletion_Reply&) const = default;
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
};

} // namespace To_Client

void Write_Message(Bit_Stream& stream, const To_Server::Chat_Text& message);
void Write_Message(Bit_Stream& stream, const To_Server::Weapon_Fired& message);
void Write_Message(Bit_Stream& stream, const To_Server::Player_Moving& message);
void Write_Message(Bit_Stream& stream, const To_Server::Account_Creation_Request& message);
void Write_Message(Bit_Stream& stream, const To_Server::Login_Request& message);
void Write_Message(Bit_Stream& stream, const To_Server::Character_Selection_Request& message);
void Write_Message(Bit_Stream& stream, const To_Server::Character_Creation_Request& message);
void Write_Message(Bit_Stream& stream, const To_Server::Character_Deletion_Request& message);
void Write_Message(Bit_Stream& stream, const To_Server::Entering_World_Request& message);

bool Read_Message(Bit_Reader& stream, To_Server::Chat_Text& message);
bool Read_Message(Bit_Reader& stream, To_Server::Weapon_Fired& message);
bool Read_Message(Bit_Reader& stream, To_Server::Player_Moving& message);
bool Read_Message(Bit_Reader& stream, To_Server::Account_Creation_Request& message);
bool Read_Message(Bit_Reader& stream, To_Server::Login_Request& message);
bool Read_Message(Bit_Reader& stream, To_Server::Character_Selection_Request& message);
bool Read_Message(Bit_Reader& stream, To_Server::Character_Creation_Request& message);
bool Read_Message(Bit_Reader& stream, To_Server::Character_Deletion_Request& message);
bool Read_Message(Bit_Reader& stream, To_Server::Entering_World_Request& message);

void Write_Message(Bit_Stream& stream, const To_Client::New_Player_Joined& message);
void Write_Message(Bit_Stream& stream, const To_Client::Player_Disconnected& message);
void Write_Message(Bit_Stream& stream, const To_Client::Chat_Text& message);
void Write_Message(Bit_Stream& stream, const To_Client::Weapon_Fired& message);
void Write_Message(Bit_Stream& stream, const To_Client::Player_Moving& message);
void Write_Message(Bit_Stream& stream, const To_Client::Your_Entering_A_Map& message);
void Write_Message(Bit_Stream& stream, const To_Client::Player_Entering_Your_Map& message);
void Write_Message(Bit_Stream& stream, const To_Client::Player_Leaving_Your_Map& message);
void Write_Message(Bit_Stream& stream, const To_Client::Hit& message);
void Write_Message(Bit_Stream& stream, const To_Client::Missed& message);
void Write_Message(Bit_Stream& stream, const To_Client::Player_Died& message);
void Write_Message(Bit_Stream& stream, const To_Client::Server_Text& message);
void Write_Message(Bit_Stream& stream, const To_Client::Reliability_Test& message);
void Write_Message(Bit_Stream& stream, const To_Client::Account_Creation_Reply& message);
void Write_Message(Bit_Stream& stream, const To_Client::Login_Request_Reply& message);
void Write_Message(Bit_Stream& stream, const To_Client::Static_Data& message);
void Write_Message(Bit_Stream& stream, const To_Client::Character_Selection_Reply& message);
void Write_Message(Bit_Stream& stream, const To_Client::Character_Creation_Reply& message);
void Write_Message(Bit_Stream& stream, const To_Client::Character_Deletion_Reply& message);
void Write_Message(Bit_Stream& stream, const To_Client::Welcome_To_The_Game& message);

bool Read_Message(Bit_Reader& stream, To_Client::New_Player_Joined& message);
bool Read_Message(Bit_Reader& stream, To_Client::Player_Disconnected& message);
bool Read_Message(Bit_Reader& stream, To_Client::Chat_Text& message);
bool Read_Message(Bit_Reader& stream, To_Client::Weapon_Fired& message);
bool Read_Message(Bit_Reader& stream, To_Client::Player_Moving& message);
bool Read_Message(Bit_Reader& stream, To_Client::Your_Entering_A_Map& message);
bool Read_Message(Bit_Reader& stream, To_Client::Player_Entering_Your_Map& message);
bool Read_Message(Bit_Reader& stream, To_Client::Player_Leaving_Your_Map& message);
bool Read_Message(Bit_Reader& stream, To_Client::Hit& message);
bool Read_Message(Bit_Reader& stream, To_Client::Missed& message);
bool Read_Message(Bit_Reader& stream, To_Client::Player_Died& message);
bool Read_Message(Bit_Reader& stream, To_Client::Server_Text& message);
bool Read_Message(Bit_Reader& stream, To_Client::Reliability_Test& message);
bool Read_Message(Bit_Reader& stream, To_Client::Account_Creation_Reply& message);
bool Read_Message(Bit_Reader& stream, To_Client::Login_Request_Reply& message);
bool Read_Message(Bit_Reader& stream, To_Client::Static_Data& message);
bool Read_Message(Bit_Reader& stream, To_Client::Character_Selection_Reply& message);
bool Read_Message(Bit_Reader& stream, To_Client::Character_Creation_Reply& message);
bool Read_Message(Bit_Reader& stream, To_Client::Character_Deletion_Reply& message);
bool Read_Message(Bit_Reader& stream, To_Client::Welcome_To_The_Game& message);

// The client acts on some messages part by part while they are read, so that what it does
// before a bad part stays in the order the parts came. These readers hand each part over as soon
// as they have it, and stop, answering true with the rest unread, where take answers false.
template <class Part>
using Take_Part = std::function<bool(const Part&)>;
template <class Part>
bool Take_Every(const Part&)
{
    return true;
}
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
