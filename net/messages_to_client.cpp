// The messages the server sends (layouts in message_catalogue.h). The readers read strings the
// way the client does, with Decode_String and the client's limits.
#include "net/bit_reader.h"
#include "net/bit_stream.h"
#include "net/message_catalogue.h"
#include "net/string_field.h"

#include <algorithm>

namespace {

// Types 1 and 2 carry text but no speaker, and a type above 4 carries neither. Writer and reader
// both ask here, so the speaker byte is read exactly when it was written.
bool Chat_Type_Has_Speaker(uint8_t type)
{
    return type == 0 || type == 3 || type == 4;
}

// The cap comes before the cast: 300 entries give 255, where the cast alone would give 44. Writers
// loop up to the returned count and not to the list's size, so the count byte matches the records
// that follow it.
uint8_t Count_Written(size_t size)
{
    return static_cast<uint8_t>(std::min<size_t>(size, 255));
}

// Twelve bytes in the order Read_Walk expects. Callers write them only behind a walking flag of
// true, which tells the reader that they are there.
void Write_Walk(Bit_Stream& stream, float vx, float vy, uint16_t target_x, uint16_t target_y)
{
    stream.Write_F32(vx);
    stream.Write_F32(vy);
    stream.Write_U16(target_x);
    stream.Write_U16(target_y);
}

// Stops at the first field that cannot be read. With six bytes left, vx is read, vy fails, and the
// targets keep the values they came with.
bool Read_Walk(Bit_Reader& stream, float& vx, float& vy, uint16_t& target_x, uint16_t& target_y)
{
    return stream.Read_F32(vx) && stream.Read_F32(vy) && stream.Read_U16(target_x) &&
           stream.Read_U16(target_y);
}

} // namespace

void Write_Message(Bit_Stream& stream, const To_Client::New_Player_Joined& message)
{
    stream.Write_U8(message.ID);
    stream.Write_U8(message.player_id);
    stream.Write_F32(message.x);
    stream.Write_F32(message.y);
    Encode_String(message.name, stream);
}

bool Read_Message(Bit_Reader& stream, To_Client::New_Player_Joined& message)
{
    return stream.Read_U8(message.player_id) && stream.Read_F32(message.x) &&
           stream.Read_F32(message.y) && Decode_String(message.name, NAME_LIMIT, stream);
}

void Write_Message(Bit_Stream& stream, const To_Client::Player_Disconnected& message)
{
    stream.Write_U8(message.ID);
    stream.Write_U8(message.player_id);
}

bool Read_Message(Bit_Reader& stream, To_Client::Player_Disconnected& message)
{
    return stream.Read_U8(message.player_id);
}

void Write_Message(Bit_Stream& stream, const To_Client::Chat_Text& message)
{
    stream.Write_U8(message.ID);
    stream.Write_U8(message.chat_type);
    // Type 1 goes out as id, type and text, type 3 as id, type, speaker and text, and type 9 as id
    // and type alone.
    if (Chat_Type_Has_Speaker(message.chat_type))
        stream.Write_U8(message.speaker_id);
    if (To_Client::Chat_Type_Is_Known(message.chat_type))
        Encode_String(message.text, stream);
}

bool Read_Message(Bit_Reader& stream, To_Client::Chat_Text& message)
{
    // Cleared first, because a type without a speaker or text never sets them, and a reused
    // message would keep those of an earlier line.
    message.speaker_id = 0;
    message.text.clear();
    if (!stream.Read_U8(message.chat_type))
        return false;
    if (Chat_Type_Has_Speaker(message.chat_type) && !stream.Read_U8(message.speaker_id))
        return false;
    if (To_Client::Chat_Type_Is_Known(message.chat_type))
        Decode_String(message.text, NAME_LIMIT, stream);
    // A type above 4 also ends here with true and nothing read past the type byte, so the caller
    // has to test the type itself with Chat_Type_Is_Known.
    return true;
}

void Write_Message(Bit_Stream& stream, const To_Client::Weapon_Fired& message)
{
    stream.Write_U8(message.ID);
    stream.Write_U8(message.shooter_id);
    stream.Write_U8(message.kind);
    stream.Write_F32(message.spawn_x);
    stream.Write_F32(message.spawn_y);
    stream.Write_F32(message.aim_x);
    stream.Write_F32(message.aim_y);
}

bool Read_Message(Bit_Reader& stream, To_Client::Weapon_Fired& message)
{
    return stream.Read_U8(message.shooter_id) && stream.Read_U8(message.kind) &&
           stream.Read_F32(message.spawn_x) && stream.Read_F32(message.spawn_y) &&
           stream.Read_F32(message.aim_x) && stream.Read_F32(message.aim_y);
}

void Write_Message(Bit_Stream& stream, const To_Client::Player_Moving& message)
{
    stream.Write_U8(message.ID);
    stream.Write_U8(message.player_id);
    stream.Write_F32(message.x);
    stream.Write_F32(message.y);
    stream.Write_U16(message.target_x);
    stream.Write_U16(message.target_y);
}

bool Read_Message(Bit_Reader& stream, To_Client::Player_Moving& message)
{
    return stream.Read_U8(message.player_id) && stream.Read_F32(message.x) &&
           stream.Read_F32(message.y) && stream.Read_U16(message.target_x) &&
           stream.Read_U16(message.target_y);
}

void Write_Message(Bit_Stream& stream, const To_Client::Your_Entering_A_Map& message)
{
    stream.Write_U8(message.ID);
    stream.Write_F32(message.x);
    stream.Write_F32(message.y);
    stream.Write_U8(message.map_id);
    uint8_t count = Count_Written(message.players.size());
    stream.Write_U8(count);
    for (size_t i = 0; i < count; ++i) {
        const To_Client::Map_Player& player = message.players[i];
        stream.Write_U8(player.player_id);
        stream.Write_Bool(player.known);
        // Leaving the name out shifts the fields after it, so the known flag has to go first for
        // the reader to make the same choice.
        if (!player.known)
            Encode_String(player.name, stream);
        stream.Write_F32(player.x);
        stream.Write_F32(player.y);
        stream.Write_Bool(player.walking);
        if (player.walking)
            Write_Walk(stream, player.vx, player.vy, player.target_x, player.target_y);
    }
}

bool Read_Message(Bit_Reader& stream, To_Client::Your_Entering_A_Map& message)
{
    // Take_Every answers true for each record, so the reader below never stops early. The third
    // argument is what selects that overload; without it this would call itself.
    return Read_Message(stream, message, Take_Every<To_Client::Map_Player>);
}

bool Read_Message(Bit_Reader& stream, To_Client::Your_Entering_A_Map& message,
                  const Take_Part<To_Client::Map_Player>& take_player)
{
    // Emptied before anything can fail, so a reused message never shows the players of an earlier
    // map.
    message.players.clear();
    uint8_t count;
    // The position, map id and count are all in before the first record is handed over; with a
    // count of 0, take_player is never called.
    if (!stream.Read_F32(message.x) || !stream.Read_F32(message.y) ||
        !stream.Read_U8(message.map_id) || !stream.Read_U8(count))
        return false;
    for (uint8_t i = 0; i < count; ++i) {
        // A fresh record each round leaves an empty name for a known player, and zero speed with
        // targets of 65535 for one standing still.
        To_Client::Map_Player player;
        if (!stream.Read_U8(player.player_id) || !stream.Read_Bool(player.known))
            return false;
        if (!player.known)
            Decode_String(player.name, NAME_LIMIT, stream);
        if (!stream.Read_F32(player.x) || !stream.Read_F32(player.y) || !stream.Read_Bool(player.walking))
            return false;
        if (player.walking && !Read_Walk(stream, player.vx, player.vy, player.target_x, player.target_y))
            return false;
        // Only a whole record gets here. It is stored before it is handed over, so the one
        // take_player refuses is in the list too: with a count of 5 and a refusal at the second,
        // players holds two, three records stay unread and the answer is true. The reference is
        // good only during the call, since a later push_back may move the elements.
        message.players.push_back(std::move(player));
        if (!take_player(message.players.back()))
            break;
    }
    return true;
}

void Write_Message(Bit_Stream& stream, const To_Client::Player_Entering_Your_Map& message)
{
    stream.Write_U8(message.ID);
    stream.Write_U8(message.player_id);
    stream.Write_Bool(message.known);
    if (!message.known)
        Encode_String(message.name, stream);
    stream.Write_F32(message.x);
    stream.Write_F32(message.y);
}

bool Read_Message(Bit_Reader& stream, To_Client::Player_Entering_Your_Map& message)
{
    message.name.clear();
    if (!stream.Read_U8(message.player_id) || !stream.Read_Bool(message.known))
        return false;
    if (!message.known)
        Decode_String(message.name, NAME_LIMIT, stream);
    return stream.Read_F32(message.x) && stream.Read_F32(message.y);
}

void Write_Message(Bit_Stream& stream, const To_Client::Player_Leaving_Your_Map& message)
{
    stream.Write_U8(message.ID);
    stream.Write_U8(message.player_id);
    stream.Write_U8(message.map_id);
}

bool Read_Message(Bit_Reader& stream, To_Client::Player_Leaving_Your_Map& message)
{
    return Read_Message(stream, message, Take_Every<uint8_t>);
}

bool Read_Message(Bit_Reader& stream, To_Client::Player_Leaving_Your_Map& message,
                  const Take_Part<uint8_t>& take_player_id)
{
    if (!stream.Read_U8(message.player_id))
        return false;
    // A refusal ends it with true, leaving the map byte unread and map_id as it was. Otherwise the
    // answer is whether that byte could be read: a message holding only the player id gives true
    // when refused and false when taken.
    return !take_player_id(message.player_id) || stream.Read_U8(message.map_id);
}

void Write_Message(Bit_Stream& stream, const To_Client::Hit& message)
{
    stream.Write_U8(message.ID);
    stream.Write_U8(message.player_id);
    stream.Write_U16(message.damage);
}

bool Read_Message(Bit_Reader& stream, To_Client::Hit& message)
{
    return stream.Read_U8(message.player_id) && stream.Read_U16(message.damage);
}

void Write_Message(Bit_Stream& stream, const To_Client::Missed& message)
{
    stream.Write_U8(message.ID);
    stream.Write_U8(message.player_id);
}

bool Read_Message(Bit_Reader& stream, To_Client::Missed& message)
{
    return stream.Read_U8(message.player_id);
}

void Write_Message(Bit_Stream& stream, const To_Client::Player_Died& message)
{
    stream.Write_U8(message.ID);
    stream.Write_U8(message.player_id);
    stream.Write_F32(message.x);
    stream.Write_F32(message.y);
}

bool Read_Message(Bit_Reader& stream, To_Client::Player_Died& message)
{
    return stream.Read_U8(message.player_id) && stream.Read_F32(message.x) && stream.Read_F32(message.y);
}

void Write_Message(Bit_Stream& stream, const To_Client::Server_Text& message)
{
    stream.Write_U8(message.ID);
    Encode_String(message.text, stream);
}

bool Read_Message(Bit_Reader& stream, To_Client::Server_Text& message)
{
    return Decode_String(message.text, SERVER_TEXT_LIMIT, stream);
}

void Write_Message(Bit_Stream& stream, const To_Client::Reliability_Test& message)
{
    stream.Write_U8(message.ID);
    // No count is sent: the reader takes its length from the same array type, so client and server
    // must be built with the same RELIABILITY_TEST_VALUES.
    stream.Write_Bytes(message.values.data(), message.values.size());
}

bool Read_Message(Bit_Reader& stream, To_Client::Reliability_Test& message)
{
    return Read_Message(stream, message, Take_Every<uint8_t>);
}

bool Read_Message(Bit_Reader& stream, To_Client::Reliability_Test& message, const Take_Part<uint8_t>& take_value)
{
    // Each value lands in the array before take_value sees it. A refusal at the third leaves 97
    // values unread and their places unchanged, and answers true; a packet with only 40 values,
    // none refused, hands over all 40 and then answers false.
    for (uint8_t& value : message.values) {
        if (!stream.Read_U8(value))
            return false;
        if (!take_value(value))
            break;
    }
    return true;
}

void Write_Message(Bit_Stream& stream, const To_Client::Account_Creation_Reply& message)
{
    stream.Write_U8(message.ID);
    stream.Write_U8(message.result);
}

bool Read_Message(Bit_Reader& stream, To_Client::Account_Creation_Reply& message)
{
    return stream.Read_U8(message.result);
}

void Write_Message(Bit_Stream& stream, const To_Client::Login_Request_Reply& message)
{
    stream.Write_U8(message.ID);
    stream.Write_U8(message.result);
}

bool Read_Message(Bit_Reader& stream, To_Client::Login_Request_Reply& message)
{
    return stream.Read_U8(message.result);
}

void Write_Message(Bit_Stream& stream, const To_Client::Static_Data& message)
{
    stream.Write_U8(message.ID);
    Encode_String(message.file_name, stream);
}

bool Read_Message(Bit_Reader& stream, To_Client::Static_Data& message)
{
    return Decode_String(message.file_name, NAME_LIMIT, stream);
}

void Write_Message(Bit_Stream& stream, const To_Client::Character_Selection_Reply& message)
{
    stream.Write_U8(message.ID);
    stream.Write_U8(message.result);
    // A failure is two bytes, and names in the message are not sent. A success with no characters
    // still sends its count of 0, which the reader requires.
    if (message.result != 0)
        return;
    uint8_t count = Count_Written(message.names.size());
    stream.Write_U8(count);
    for (size_t i = 0; i < count; ++i)
        Encode_String(message.names[i], stream);
}

bool Read_Message(Bit_Reader& stream, To_Client::Character_Selection_Reply& message)
{
    message.names.clear();
    if (!stream.Read_U8(message.result))
        return false;
    if (message.result != 0)
        return true;
    uint8_t count;
    if (!stream.Read_U8(count))
        return false;
    // No string read is tested, so this loop cannot answer false: names gets count entries,
    // whatever the packet still holds.
    for (uint8_t i = 0; i < count; ++i) {
        std::string name;
        Decode_String(name, NAME_LIMIT, stream);
        message.names.push_back(std::move(name));
    }
    return true;
}

void Write_Message(Bit_Stream& stream, const To_Client::Character_Creation_Reply& message)
{
    stream.Write_U8(message.ID);
    stream.Write_U8(message.result);
}

bool Read_Message(Bit_Reader& stream, To_Client::Character_Creation_Reply& message)
{
    return stream.Read_U8(message.result);
}

void Write_Message(Bit_Stream& stream, const To_Client::Character_Deletion_Reply& message)
{
    stream.Write_U8(message.ID);
    stream.Write_U8(message.result);
}

bool Read_Message(Bit_Reader& stream, To_Client::Character_Deletion_Reply& message)
{
    return stream.Read_U8(message.result);
}

void Write_Message(Bit_Stream& stream, const To_Client::Welcome_To_The_Game& message)
{
    stream.Write_U8(message.ID);
    stream.Write_U8(message.player_id);
    stream.Write_U8(message.map_id);
    stream.Write_F32(message.x);
    stream.Write_F32(message.y);
    Encode_String(message.welcome_text, stream);
    uint8_t count = Count_Written(message.players.size());
    stream.Write_U8(count);
    for (size_t i = 0; i < count; ++i) {
        const To_Client::Welcome_Player& player = message.players[i];
        stream.Write_U8(player.player_id);
        stream.Write_F32(player.x);
        stream.Write_F32(player.y);
        stream.Write_Bool(player.walking);
        if (player.walking)
            Write_Walk(stream, player.vx, player.vy, player.target_x, player.target_y);
        // The name closes this record, whereas a Map_Player record has it ahead of the position,
        // and it is sent for every player written, as there is no known flag.
        Encode_String(player.name, stream);
    }
}

bool Read_Message(Bit_Reader& stream, To_Client::Welcome_To_The_Game& message)
{
    return Read_Message(stream, message, Take_Every<To_Client::Welcome_To_The_Game>);
}

bool Read_Message(Bit_Reader& stream, To_Client::Welcome_To_The_Game& message,
                  const Take_Part<To_Client::Welcome_To_The_Game>& take_head)
{
    message.players.clear();
    if (!stream.Read_U8(message.player_id) || !stream.Read_U8(message.map_id) ||
        !stream.Read_F32(message.x) || !stream.Read_F32(message.y))
        return false;
    Decode_String(message.welcome_text, NAME_LIMIT, stream);
    uint8_t count;
    // Read before take_head is called, so a message cut off ahead of its count answers false
    // without the caller having acted on it.
    if (!stream.Read_U8(count))
        return false;
    // take_head sees the head with players still empty, and is not told the count. Its refusal is
    // not an error: the records stay unread and the answer is true.
    if (!take_head(message))
        return true;
    for (uint8_t i = 0; i < count; ++i) {
        To_Client::Welcome_Player player;
        if (!stream.Read_U8(player.player_id) || !stream.Read_F32(player.x) ||
            !stream.Read_F32(player.y) || !stream.Read_Bool(player.walking))
            return false;
        if (player.walking && !Read_Walk(stream, player.vx, player.vy, player.target_x, player.target_y))
            return false;
        Decode_String(player.name, NAME_LIMIT, stream);
        // Records are only collected, not handed over one by one. If the third of five is cut
        // short in its fixed fields, the answer is false, players holds the first two, and
        // take_head has already run.
        message.players.push_back(std::move(player));
    }
    return true;
}
