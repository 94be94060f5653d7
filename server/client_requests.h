#pragma once
// The messages a client sends to the server, read strictly: a field that runs past the end, a
// string whose length says more than is there, or bytes left over make the packet unparsable.
// (The client's own reader is lenient with strings; the server trusts nothing.)
//
//   60 MSGID_ACCOUNT_CREATION_REQUEST  str user, str password, str first, str last, str e-mail
//   62 MSGID_LOGIN_REQUEST             str user, str password
//   64 MSGID_CHARACTER_SELECTION_REQUEST  nothing more
//   66 MSGID_CHARACTER_CREATION_REQUEST   str name
//   68 MSGID_CHARACTER_DELETION_REQUEST   str name
//   70 MSGID_ENTERING_WORLD_REQUEST       str name
//   57 MSGID_CHAT_TEXT                 str line
//   58 MSGID_WEAPON_FIRED  (stamped)   u8 kind, f32 spawn x, spawn y, aim x, aim y
//   79 MSGID_PLAYER_MOVING (stamped)   f32 x, f32 y, u16 target x, u16 target y
// str = u16 length n, then n bytes. Stamped = 23, u32 time stamp, then the id; a stamp is
// accepted in front of any message.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

struct Account_Creation_Request {
    std::string user_name, password, first_name, last_name, email;
};
struct Login_Request {
    std::string user_name, password;
};
struct Character_Selection_Request {};
struct Character_Creation_Request {
    std::string name;
};
struct Character_Deletion_Request {
    std::string name;
};
struct Entering_World_Request {
    std::string name;
};
struct Chat_Request {
    std::string text;
};
struct Weapon_Fired_Request {
    uint8_t kind = 0;
    float spawn_x = 0, spawn_y = 0, aim_x = 0, aim_y = 0;
};
struct Player_Moving_Request {
    float x = 0, y = 0;
    uint16_t target_x = 0, target_y = 0;
};

using Client_Request = std::variant<Account_Creation_Request, Login_Request, Character_Selection_Request,
                                    Character_Creation_Request, Character_Deletion_Request,
                                    Entering_World_Request, Chat_Request, Weapon_Fired_Request,
                                    Player_Moving_Request>;

struct Parsed_Request {
    std::optional<Client_Request> request; // empty: the packet does not parse
    uint8_t id = 0;                        // the message id, when it could be read
    uint32_t time_stamp = 0;               // 0 without a stamp
    bool stamped = false;
    std::string problem;                   // why it does not parse
};

Parsed_Request Parse_Client_Request(const uint8_t* data, size_t length);
