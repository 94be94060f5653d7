/*
 * Builds the server's replies and announcements as bit streams, keeping no state between calls.
 * Each function writes a message id, which the welcome may precede with a time stamp, then the
 * fields in a fixed order, and returns the stream for the caller to send. Texts and lists carry
 * their length in front.
 */
#include "server/server_replies.h"

#include "net/bit_stream.h"
#include "net/packet.h"

#include <algorithm>

namespace {

void Write_Text(Bit_Stream& out, const std::string& text)
{
    // The 16-bit prefix must equal the number of bytes that follow, so longer text is cut: 70000
    // bytes go out as 65535, where a bare cast would announce 4464.
    const size_t length = std::min<size_t>(text.size(), 65535);
    out.Write_U16(uint16_t(length));
    out.Write_Bytes(text.data(), length);
}

Bit_Stream Id_And_Result(uint8_t id, uint8_t result)
{
    Bit_Stream out;
    out.Write_U8(id);
    out.Write_U8(result);
    return out;
}

} // namespace

Bit_Stream Account_Creation_Reply(uint8_t result) { return Id_And_Result(61, result); }
Bit_Stream Login_Reply(uint8_t result) { return Id_And_Result(63, result); }
Bit_Stream Character_Creation_Reply(uint8_t result) { return Id_And_Result(67, result); }
Bit_Stream Character_Deletion_Reply(uint8_t result) { return Id_And_Result(69, result); }

Bit_Stream Character_Selection_Reply(const std::vector<std::string>& names)
{
    Bit_Stream out;
    out.Write_U8(65);
    out.Write_U8(0);
    out.Write_U8(uint8_t(std::min<size_t>(names.size(), 255)));
    // Stops at the same 255 as the count byte above, so count and names agree; 300 names under a
    // wrapped count would be announced as 44.
    for (size_t i = 0; i < names.size() && i < 255; ++i)
        Write_Text(out, names[i]);
    return out;
}

Bit_Stream Welcome_To_The_Game(const Welcome& welcome)
{
    Bit_Stream out;
    if (welcome.stamped) {
        out.Write_U8(ID_TIMESTAMP);
        out.Write_U32(welcome.time_stamp);
    }
    out.Write_U8(71);
    out.Write_U8(welcome.player_id);
    out.Write_U8(welcome.map_id);
    out.Write_F32(welcome.x);
    out.Write_F32(welcome.y);
    Write_Text(out, welcome.text);
    const size_t count = std::min<size_t>(welcome.players.size(), 255);
    out.Write_U8(uint8_t(count));
    for (size_t i = 0; i < count; ++i) {
        const Player_Snapshot& p = welcome.players[i];
        out.Write_U8(p.player_id);
        out.Write_F32(p.x);
        out.Write_F32(p.y);
        out.Write_Bool(p.walking);
        // Velocity and target follow only a true flag, so a reader must branch on it to find the
        // name.
        if (p.walking) {
            out.Write_F32(p.vx);
            out.Write_F32(p.vy);
            out.Write_U16(p.target_x);
            out.Write_U16(p.target_y);
        }
        Write_Text(out, p.name);
    }
    return out;
}

Bit_Stream Static_Data_Reply(const std::string& patch_file)
{
    Bit_Stream out;
    out.Write_U8(78);
    Write_Text(out, patch_file);
    return out;
}

Bit_Stream Server_Text(const std::string& text)
{
    Bit_Stream out;
    out.Write_U8(80);
    Write_Text(out, text);
    return out;
}

Bit_Stream New_Player_Joined(uint8_t player_id, float x, float y, const std::string& name)
{
    Bit_Stream out;
    out.Write_U8(49);
    out.Write_U8(player_id);
    out.Write_F32(x);
    out.Write_F32(y);
    Write_Text(out, name);
    return out;
}

Bit_Stream Player_Disconnected(uint8_t player_id)
{
    // The second byte is the player id here, not a result.
    return Id_And_Result(55, player_id);
}
