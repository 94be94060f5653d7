// The header, the messages the client sends and its three message builders (layouts in
// message_catalogue.h).
#include "net/bit_reader.h"
#include "net/bit_stream.h"
#include "net/message_catalogue.h"
#include "net/string_field.h"

#include <boost/numeric/conversion/cast.hpp>

#include <cmath>

// Goes ahead of the message's own id: one byte ID_TIMESTAMP, then the time as u32, five bytes in
// all. It must be called before Write_Message on the same stream, because Read_Header looks for a
// stamp only in the first byte.
void Write_Time_Stamp(Bit_Stream& stream, uint32_t time)
{
    stream.Write_U8(ID_TIMESTAMP);
    stream.Write_U32(time);
}

// Takes the id, and the stamp before it if there is one, and leaves the stream at the message's
// first field. Each early return names the read that failed. With Stamp::NOT_EXPECTED a first byte
// of ID_TIMESTAMP is handed back as the id itself and no time is read.
Header_Read Read_Header(Bit_Reader& stream, Message_Header& header, Stamp stamp)
{
    // Clears what an earlier message left, so a reused header can't pass on an old stamp.
    header = Message_Header{};
    if (!stream.Read_U8(header.id))
        return Header_Read::NO_ID;
    if (header.id != ID_TIMESTAMP || stamp == Stamp::NOT_EXPECTED)
        return Header_Read::WHOLE;
    header.time_stamped = true;
    if (!stream.Read_U32(header.time_stamp))
        return Header_Read::STAMP_CUT;
    // Replaces ID_TIMESTAMP in header.id with the id of the message behind the stamp. A second
    // ID_TIMESTAMP here is not unwrapped again but returned as the id.
    if (!stream.Read_U8(header.id))
        return Header_Read::NO_ID_AFTER_STAMP;
    return Header_Read::WHOLE;
}

// For callers that don't need to know which read failed. After false the header may be partly
// filled.
bool Read_Header(Bit_Reader& stream, Message_Header& header)
{
    return Read_Header(stream, header, Stamp::MAY_COME) == Header_Read::WHOLE;
}

void Write_Message(Bit_Stream& stream, const To_Server::Chat_Text& message)
{
    stream.Write_U8(message.ID);
    Encode_String(message.text, stream);
}

// The order and widths of the fields are the format: nothing in the stream names them, so a change
// here needs the same change in the matching Read_Message. This one takes 18 bytes: two of u8 and
// four floats of four bytes.
void Write_Message(Bit_Stream& stream, const To_Server::Weapon_Fired& message)
{
    stream.Write_U8(message.ID);
    stream.Write_U8(message.kind);
    stream.Write_F32(message.spawn_x);
    stream.Write_F32(message.spawn_y);
    stream.Write_F32(message.aim_x);
    stream.Write_F32(message.aim_y);
}

void Write_Message(Bit_Stream& stream, const To_Server::Player_Moving& message)
{
    stream.Write_U8(message.ID);
    stream.Write_F32(message.x);
    stream.Write_F32(message.y);
    stream.Write_U16(message.target_x);
    stream.Write_U16(message.target_y);
}

// Five length-prefixed strings in a row. Swapping two of them would still read without a failure,
// but into the wrong fields.
void Write_Message(Bit_Stream& stream, const To_Server::Account_Creation_Request& message)
{
    stream.Write_U8(message.ID);
    Encode_String(message.user_name, stream);
    Encode_String(message.password, stream);
    Encode_String(message.first_name, stream);
    Encode_String(message.last_name, stream);
    Encode_String(message.email, stream);
}

void Write_Message(Bit_Stream& stream, const To_Server::Login_Request& message)
{
    stream.Write_U8(message.ID);
    Encode_String(message.user_name, stream);
    Encode_String(message.password, stream);
}

// The id is the whole message; there are no fields to follow it.
void Write_Message(Bit_Stream& stream, const To_Server::Character_Selection_Request& message)
{
    stream.Write_U8(message.ID);
}

void Write_Message(Bit_Stream& stream, const To_Server::Character_Creation_Request& message)
{
    stream.Write_U8(message.ID);
    Encode_String(message.name, stream);
}

void Write_Message(Bit_Stream& stream, const To_Server::Character_Deletion_Request& message)
{
    stream.Write_U8(message.ID);
    Encode_String(message.name, stream);
}

void Write_Message(Bit_Stream& stream, const To_Server::Entering_World_Request& message)
{
    stream.Write_U8(message.ID);
    Encode_String(message.name, stream);
}

// Like the other readers below, expects the id to have been taken by Read_Header already and
// doesn't check it.
bool Read_Message(Bit_Reader& stream, To_Server::Chat_Text& message)
{
    return Read_Whole_String(message.text, stream);
}

// The && chain reads from left to right and stops at the first read that fails, so after false the
// earlier fields are already stored and the message must not be used.
bool Read_Message(Bit_Reader& stream, To_Server::Weapon_Fired& message)
{
    return stream.Read_U8(message.kind) && stream.Read_F32(message.spawn_x) &&
           stream.Read_F32(message.spawn_y) && stream.Read_F32(message.aim_x) &&
           stream.Read_F32(message.aim_y);
}

bool Read_Message(Bit_Reader& stream, To_Server::Player_Moving& message)
{
    return stream.Read_F32(message.x) && stream.Read_F32(message.y) &&
           stream.Read_U16(message.target_x) && stream.Read_U16(message.target_y);
}

// Read_Whole_String consumes nothing of the string that fails, but those before it stay consumed,
// so the stream is not back at its start after false.
bool Read_Message(Bit_Reader& stream, To_Server::Account_Creation_Request& message)
{
    return Read_Whole_String(message.user_name, stream) && Read_Whole_String(message.password, stream) &&
           Read_Whole_String(message.first_name, stream) &&
           Read_Whole_String(message.last_name, stream) && Read_Whole_String(message.email, stream);
}

bool Read_Message(Bit_Reader& stream, To_Server::Login_Request& message)
{
    return Read_Whole_String(message.user_name, stream) && Read_Whole_String(message.password, stream);
}

bool Read_Message(Bit_Reader&, To_Server::Character_Selection_Request&)
{
    return true;
}

bool Read_Message(Bit_Reader& stream, To_Server::Character_Creation_Request& message)
{
    return Read_Whole_String(message.name, stream);
}

bool Read_Message(Bit_Reader& stream, To_Server::Character_Deletion_Request& message)
{
    return Read_Whole_String(message.name, stream);
}

bool Read_Message(Bit_Reader& stream, To_Server::Entering_World_Request& message)
{
    return Read_Whole_String(message.name, stream);
}

// The text must not be null: Encode_String then writes not even a length, and Read_Message would
// fail on the bare id.
void Build_Chat_Text(Bit_Stream& stream, const char* text)
{
    stream.Write_U8(MSGID_CHAT_TEXT);
    Encode_String(text, stream);
}

void Build_Weapon_Fired(Bit_Stream& stream, uint32_t time, uint8_t kind, float spawn_x,
                        float spawn_y, float aim_x, float aim_y)
{
    Write_Time_Stamp(stream, time);
    Write_Message(stream, To_Server::Weapon_Fired{kind, spawn_x, spawn_y, aim_x, aim_y});
}

// The fraction is cut off toward zero, so 100.9 gives 100 and -0.5 gives 0, while -1 and 65536 are
// refused. On false, out keeps its old value and error says why.
bool Move_Target_To_U16(float target, uint16_t& out, std::string& error)
{
    // numeric_cast lets a NaN through its range test and the conversion would then be undefined.
    if (std::isnan(target)) {
        error = "move target is not a number";
        return false;
    }
    try {
        out = boost::numeric_cast<uint16_t>(target);
        return true;
    } catch (const boost::numeric::bad_numeric_cast& failure) {
        error = "move target " + std::to_string(target) + " does not fit 0..65535: " + failure.what();
        return false;
    }
}

// Both targets are converted before the first write, so on false the stream is untouched. A bad
// target_x ends the test at once, and error then speaks of that one alone.
bool Build_Player_Moving(Bit_Stream& stream, uint32_t time, float x, float y, float target_x,
                         float target_y, std::string& error)
{
    To_Server::Player_Moving message{x, y, 0, 0};
    if (!Move_Target_To_U16(target_x, message.target_x, error) ||
        !Move_Target_To_U16(target_y, message.target_y, error))
        return false;
    Write_Time_Stamp(stream, time);
    Write_Message(stream, message);
    return true;
}
