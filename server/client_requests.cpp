/*
 * Turns one raw packet into a typed request, or into the reason it was refused.
 * Parse_Client_Request reads the id behind an optional time stamp, turns away ids a client does
 * not send, has Read_Body fill the struct for that id, and then insists that nothing is left over.
 * One Bit_Reader passes through all these steps, so each read starts where the last one stopped,
 * and the order of the reads is the packet's layout.
 */
#include "server/client_requests.h"

#include "net/bit_reader.h"
#include "net/packet.h"

namespace {

enum : uint8_t {
    CHAT_TEXT = 57,
    WEAPON_FIRED = 58,
    ACCOUNT_CREATION_REQUEST = 60,
    LOGIN_REQUEST = 62,
    CHARACTER_SELECTION_REQUEST = 64,
    CHARACTER_CREATION_REQUEST = 66,
    CHARACTER_DELETION_REQUEST = 68,
    ENTERING_WORLD_REQUEST = 70,
    PLAYER_MOVING = 79,
};

// The length is checked against the unread bytes before the cursor is used: a length of 500 with 3
// bytes left fails and leaves text as it was. A length of 0 succeeds with an empty string.
bool Read_Text(Bit_Reader& in, std::string& text)
{
    uint16_t length = 0;
    if (!in.Read_U16(length) || in.Unread_Bytes() < length)
        return false;
    text.assign(reinterpret_cast<const char*>(in.Cursor()), length);
    in.Skip_Bytes(length);
    return true;
}

template <typename... Texts> bool Read_Texts(Bit_Reader& in, Texts&... texts)
{
    // The fold runs from left to right and stops at the first failure, so callers must name the
    // texts in packet order.
    return (Read_Text(in, texts) && ...);
}

// An id without a case here also ends as nullopt, which the caller reports as a packet that ends
// early. A new message therefore needs both a case here and its id in Is_Client_Message.
std::optional<Client_Request> Read_Body(uint8_t id, Bit_Reader& in)
{
    switch (id) {
    case ACCOUNT_CREATION_REQUEST: {
        Account_Creation_Request r;
        if (Read_Texts(in, r.user_name, r.password, r.first_name, r.last_name, r.email))
            return r;
        break;
    }
    case LOGIN_REQUEST: {
        Login_Request r;
        if (Read_Texts(in, r.user_name, r.password))
            return r;
        break;
    }
    case CHARACTER_SELECTION_REQUEST:
        return Character_Selection_Request{};
    case CHARACTER_CREATION_REQUEST: {
        Character_Creation_Request r;
        if (Read_Text(in, r.name))
            return r;
        break;
    }
    case CHARACTER_DELETION_REQUEST: {
        Character_Deletion_Request r;
        if (Read_Text(in, r.name))
            return r;
        break;
    }
    case ENTERING_WORLD_REQUEST: {
        Entering_World_Request r;
        if (Read_Text(in, r.name))
            return r;
        break;
    }
    case CHAT_TEXT: {
        Chat_Request r;
        if (Read_Text(in, r.text))
            return r;
        break;
    }
    case WEAPON_FIRED: {
        Weapon_Fired_Request r;
        if (in.Read_U8(r.kind) && in.Read_F32(r.spawn_x) && in.Read_F32(r.spawn_y) &&
            in.Read_F32(r.aim_x) && in.Read_F32(r.aim_y))
            return r;
        break;
    }
    case PLAYER_MOVING: {
        Player_Moving_Request r;
        if (in.Read_F32(r.x) && in.Read_F32(r.y) && in.Read_U16(r.target_x) && in.Read_U16(r.target_y))
            return r;
        break;
    }
    default:
        break;
    }
    return std::nullopt;
}

bool Is_Client_Message(uint8_t id)
{
    switch (id) {
    case CHAT_TEXT: case WEAPON_FIRED: case ACCOUNT_CREATION_REQUEST: case LOGIN_REQUEST:
    case CHARACTER_SELECTION_REQUEST: case CHARACTER_CREATION_REQUEST:
    case CHARACTER_DELETION_REQUEST: case ENTERING_WORLD_REQUEST: case PLAYER_MOVING:
        return true;
    default:
        return false;
    }
}

} // namespace

Parsed_Request Parse_Client_Request(const uint8_t* data, size_t length)
{
    Parsed_Request parsed;
    Bit_Reader in(data, length);
    if (!in.Read_U8(parsed.id)) {
        parsed.problem = "empty packet";
        return parsed;
    }
    // The first id was only the stamp's marker and is overwritten by the real one: 23, four bytes,
    // 79 gives id 79. A second marker in that place is refused below, as no client message.
    if (parsed.id == ID_TIMESTAMP) {
        parsed.stamped = true;
        if (!in.Read_U32(parsed.time_stamp) || !in.Read_U8(parsed.id)) {
            parsed.id = 0;
            parsed.problem = "packet ends inside its time stamp";
            return parsed;
        }
    }
    const std::string where = "message " + std::to_string(parsed.id);
    if (!Is_Client_Message(parsed.id)) {
        parsed.problem = where + " is not one a client sends";
        return parsed;
    }
    auto request = Read_Body(parsed.id, in);
    if (!request) {
        parsed.problem = where + " ends early, at byte " + std::to_string(in.Position()) + " of " +
                         std::to_string(length);
        return parsed;
    }
    if (in.Unread_Bytes() != 0) {
        parsed.problem = where + " has " + std::to_string(in.Unread_Bytes()) + " bytes too many";
        return parsed;
    }
    parsed.request = std::move(request);
    return parsed;
}
