// The client's three message builders.
#include "net/bit_stream.h"
#include "net/message_catalogue.h"
#include "net/string_field.h"

#include <boost/numeric/conversion/cast.hpp>

#include <cmath>

// Builds the bytes of the client's chat, shot and move messages into a caller's stream. A chat
// line goes out as a bare id and string, while a shot and a move carry a time stamp in front of
// the id. Only the move can fail, since its float targets must first fit 16 bits.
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

bool Move_Target_To_U16(float target, uint16_t& out, std::string& error)
{
    // numeric_cast lets a NaN through its range test and the conversion would then be undefined.
    if (std::isnan(target)) {
        error = "move target is not a number";
        return false;
    }
    // The cast drops the fraction before the range matters: 65535.9 gives 65535 and -0.5 gives 0,
    // while 65536 throws.
    try {
        out = boost::numeric_cast<uint16_t>(target);
        return true;
    } catch (const boost::numeric::bad_numeric_cast& failure) {
        error = "move target " + std::to_string(target) + " does not fit 0..65535: " + failure.what();
        return false;
    }
}

bool Build_Player_Moving(Bit_Stream& stream, uint32_t time, float x, float y, float target_x,
                         float target_y, std::string& error)
{
    To_Server::Player_Moving message{x, y, 0, 0};
    if (!Move_Target_To_U16(target_x, message.target_x, error) ||
        !Move_Target_To_U16(target_y, message.target_y, error))
        return false;
    // Both targets are converted by now, so a refused move leaves the stream untouched.
    Write_Time_Stamp(stream, time);
    Write_Message(stream, message);
    return true;
}
