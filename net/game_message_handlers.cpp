#include "net/game_message_handlers.h"

#include "core/strings.h"
#include "net/bit_reader.h"
#include "net/game_message_target.h"
#include "net/message_catalogue.h"
#include "net/message_ids.h"
#include "net/string_field.h"

#include <ostream>

namespace {

using Outcome = std::optional<std::string>;
const Outcome HANDLED = std::nullopt;

// A handler's own end test: what it leaves unread is its report.
Outcome Unread_Test(const Bit_Reader& stream, const char* report)
{
    if (stream.Unread_Bits() > 0)
        return report;
    return HANDLED;
}

// Milliseconds from the stamp to now; 0 when the stamp is not in the past. Compared as a
// difference, so a clock that wrapped since the stamp still counts as later.
uint32_t Elapsed_Since(uint32_t time_stamp, uint32_t now)
{
    const uint32_t elapsed = now - time_stamp;
    return static_cast<int32_t>(elapsed) > 0 ? elapsed : 0;
}

// 49: u8 id, f32 x, f32 y, str(256) name.
Outcome New_Player_Joined(Bit_Reader& stream, Game_Message_Target& target)
{
    Remote_Player_Record joiner;
    if (!(stream.Read_U8(joiner.player_id) && stream.Read_F32(joiner.x) && stream.Read_F32(joiner.y)))
        return "READ()'ING IN TOO MUCH FROM A MSGID_NEW_PLAYER_JOINED PACKET!!";
    Decode_String(joiner.name, NAME_LIMIT, stream);
    // Whatever map the server has the joiner on, we show it on ours.
    joiner.map_id = target.Local_Map_Id();
    target.Add_Remote_Player(joiner);
    return Unread_Test(stream, "DID NOT READ IN ALL OF MSGID_NEW_PLAYER_JOINED!!!");
}

// 55: u8 id.
Outcome Player_Disconnected(Bit_Reader& stream, Game_Message_Target& target)
{
    uint8_t id;
    if (!stream.Read_U8(id))
        return "TRYING TO READ() IN TOO MUCH FROM A MSGID_PLAYER_DISCONNECTED PACKET!!";
    if (!target.Is_Remote_Player(id))
        return "a player disconnected who's ID wasnt in our other_players registry!!!";
    target.Remove_Remote_Player(id);
    return Unread_Test(stream, "DID NOT READ IN ALL OF MSGID_PLAYER_DISCONNECTED!!!");
}

// 57: u8 type; u8 speaker id for types 0, 3 and 4; str(256) text for types 0 to 4.
Outcome Chat_Text(Bit_Reader& stream, uint32_t now, Game_Message_Target& target)
{
    constexpr const char* READ_FAILURE = "TRIED TO READ() TOO MUCH FROM A MSGID_CHAT_TEXT!!!";
    uint8_t type;
    if (!stream.Read_U8(type))
        return READ_FAILURE;
    if (type > 4)
        return "UKNOWN CHAT TYPE WHEN PARSING CHAT_TEXT MESSAGE!!";
    const bool has_speaker = type == 0 || type == 3 || type == 4;
    uint8_t speaker = 0;
    if (has_speaker && !stream.Read_U8(speaker))
        return READ_FAILURE;
    std::string text;
    Decode_String(text, NAME_LIMIT, stream);
    switch (type) {
    case 1:
        target.Chat_Text(text, 1.0f, 1.0f, 0.0f);
        break;
    case 2:
        target.Chat_Text(text, 0.2f, 1.0f, 1.0f);
        break;
    case 3:
        target.Chat_Message(speaker, now, text, false, 0.0f, 0.0f, 1.0f);
        break;
    default: // 0 and 4
        target.Chat_Message(speaker, now, text, true, 1.0f, 1.0f, 1.0f);
    }
    if (stream.Unread_Bits() > 0)
        return "DID NOT READ IN ALL OF MSGID_CHAT_TEXT!!!   BITS LEFT IN PACKET: " +
               Uint_To_String(static_cast<uint32_t>(stream.Unread_Bits()));
    return HANDLED;
}

// 58: u8 shooter id, u8 kind, f32 spawn x, spawn y, aim x, aim y.
Outcome Weapon_Fired(Bit_Reader& stream, uint32_t time_stamp, Game_Message_Target& target)
{
    To_Client::Weapon_Fired shot;
    if (!(stream.Read_U8(shot.shooter_id) && stream.Read_U8(shot.kind) && stream.Read_F32(shot.spawn_x) &&
          stream.Read_F32(shot.spawn_y) && stream.Read_F32(shot.aim_x) && stream.Read_F32(shot.aim_y)))
        return "TRYING TO READ() IN TOO MUCH FROM A MSGID_WEAPON_FIRED PACKET!!";
    // Only other players' shots come back to us; our own were built when we fired.
    if (!target.Is_Remote_Player(shot.shooter_id)) {
        target.Console() << " RECIEVED WEAPON FIRED MESG FROM UNKNOWN PLAYER!!" << std::endl;
        return HANDLED;
    }
    target.Console() << int(shot.kind) << " <--- wpnid " << std::endl;
    if (shot.kind <= 2)
        target.Weapon_Fired(shot.shooter_id, shot.kind, shot.spawn_x, shot.spawn_y, shot.aim_x, shot.aim_y,
                            time_stamp);
    return Unread_Test(stream, "DID NOT READ IN ALL OF MSGID_WEAPON_FIRED!!!");
}

// 79: u8 id, f32 x, f32 y, u16 target x, u16 target y.
Outcome Player_Moving(Bit_Reader& stream, uint32_t time_stamp, Game_Message_Target& target)
{
    To_Client::Player_Moving move;
    if (!(stream.Read_U8(move.player_id) && stream.Read_F32(move.x) && stream.Read_F32(move.y) &&
          stream.Read_U16(move.target_x) && stream.Read_U16(move.target_y)))
        return "READ()'ING IN TOO MUCH FROM A MSGID_PLAYER_MOVING PACKET!!";
    target.Console() << move.x << " " << move.y << " <--- x/y" << std::endl;
    if (target.Is_Remote_Player(move.player_id))
        target.Set_Remote_Movement(move.player_id, time_stamp, move.x, move.y, float(move.target_x),
                                   float(move.target_y));
    else
        target.Console() << "player's ID not found from a MSGID_PLAYER_MOVING packet" << std::endl;
    return Unread_Test(stream, "DID NOT READ IN ALL OF MSGID_PLAYER_MOVING!!!");
}

// 72: f32 x, f32 y, u8 map id, u8 N, then N records: u8 id, bool known, [str(256) name when not
// known], f32 x, f32 y, bool walking, [f32 vx, f32 vy, u16 target x, u16 target y when walking].
Outcome Your_Entering_A_Map(Bit_Reader& stream, uint32_t time_stamp, uint32_t now, Game_Message_Target& target)
{
    constexpr const char* READ_FAILURE = "TRIED TO READ() IN TOO MUCH OF MSGID_YOUR_ENTERING_A_MAP!!!";
    float x, y;
    uint8_t map_id, count;
    if (!(stream.Read_F32(x) && stream.Read_F32(y) && stream.Read_U8(map_id) && stream.Read_U8(count)))
        return READ_FAILURE;
    for (unsigned i = 0; i < count; ++i) {
        Remote_Player_Record record;
        bool known;
        if (!(stream.Read_U8(record.player_id) && stream.Read_Bool(known)))
            return READ_FAILURE;
        if (!known)
            Decode_String(record.name, NAME_LIMIT, stream);
        if (!(stream.Read_F32(record.x) && stream.Read_F32(record.y) && stream.Read_Bool(record.walking)))
            return READ_FAILURE;
        if (record.walking) {
            uint16_t target_x, target_y;
            if (!(stream.Read_F32(record.vx) && stream.Read_F32(record.vy) && stream.Read_U16(target_x) &&
                  stream.Read_U16(target_y)))
                return READ_FAILURE;
            record.target_x = target_x;
            record.target_y = target_y;
        }
        if (known) {
            if (!target.Is_Remote_Player(record.player_id)) {
                // Nothing after this record can be trusted: the rest stays unread.
                target.Console() << " GOT A PLAYERS INFO WHOS NOT IN OUR OTHER PLAYERS LIST FROM A ENTERING MAP PACKET!!"
                                 << std::endl
                                 << " SERVER SAYS WE HAVE SEEN HIM BEFORE THOUGH........" << std::endl;
                break;
            }
            if (record.walking) {
                const float seconds = float(Elapsed_Since(time_stamp, now)) * 0.001f;
                target.Set_Remote_Walk(record.player_id, record.x + record.vx * seconds,
                                       record.y + record.vy * seconds, record.vx, record.vy, record.target_x,
                                       record.target_y);
            } else {
                target.Place_Remote_Player(record.player_id, record.x, record.y);
            }
        } else {
            record.map_id = map_id;
            record.time_stamp = time_stamp;
            target.Add_Remote_Player(record);
        }
    }
    target.Local_Player_Enters_Map(x, y, map_id);
    return Unread_Test(stream, "DID NOT READ IN ALL OF MSGID_YOUR_ENTERING_A_MAP!!!");
}

// 73: u8 id, bool known, [str(256) name when not known], f32 x, f32 y.
Outcome Player_Entering_Your_Map(Bit_Reader& stream, Game_Message_Target& target)
{
    constexpr const char* READ_FAILURE = "TRIED TO READ() IN TOO MUCH OF MSGID_PLAYER_ENTERING_YOUR_MAP!!!";
    Remote_Player_Record record;
    bool known;
    if (!(stream.Read_U8(record.player_id) && stream.Read_Bool(known)))
        return READ_FAILURE;
    if (!known)
        Decode_String(record.name, NAME_LIMIT, stream);
    if (!(stream.Read_F32(record.x) && stream.Read_F32(record.y)))
        return READ_FAILURE;
    if (!known) {
        record.map_id = target.Local_Map_Id();
        target.Add_Remote_Player(record);
    } else if (target.Is_Remote_Player(record.player_id)) {
        target.Remote_Player_Enters_Local_Map(record.player_id, record.x, record.y);
    } else {
        target.Console() << " RECEIVED A MSGID_PLAYER_ENTERING_YOUR_MAP FROM A PLAYER NOT IN OUR LIST BUT THE "
                            "SERVER SAYS WE HAVE SEEN HIM BEFORE!!"
                         << std::endl;
        return HANDLED;
    }
    return Unread_Test(stream, "DID NOT READ IN ALL OF MSGID_PLAYER_ENTERING_YOUR_MAP!!!");
}

// 74: u8 id, u8 the map id the player goes to.
Outcome Player_Leaving_Your_Map(Bit_Reader& stream, Game_Message_Target& target)
{
    constexpr const char* READ_FAILURE = "TRIED TO READ() IN TOO MUCH OF MSGID_PLAYER_LEAVING_YOUR_MAP!!!";
    uint8_t id;
    if (!stream.Read_U8(id))
        return READ_FAILURE;
    if (!target.Is_Remote_Player(id)) {
        // The map byte stays unread: the caller's end test ends the program.
        target.Console() << " GOT A PLAYER LEAVING YOUR MAP MESSAGE FROM A PLAYER NOT FOUND IN OUR LIST!!"
                         << std::endl;
        return HANDLED;
    }
    uint8_t map_id;
    if (!stream.Read_U8(map_id))
        return READ_FAILURE;
    target.Set_Remote_Map(id, map_id);
    return Unread_Test(stream, "DID NOT READ IN ALL OF MSGID_PLAYER_LEAVING_YOUR_MAP!!!");
}

// 75: u8 id, u16 damage.
Outcome Hit(Bit_Reader& stream, Game_Message_Target& target)
{
    uint8_t id;
    uint16_t damage;
    if (!(stream.Read_U8(id) && stream.Read_U16(damage)))
        return "TRIED TO READ() IN TOO MUCH OF MSGID_HIT!!!";
    target.Player_Hit(id, damage);
    return Unread_Test(stream, "DID NOT READ IN ALL OF MSGID_HIT!!");
}

// 76: u8 id.
Outcome Missed(Bit_Reader& stream, Game_Message_Target& target)
{
    uint8_t id;
    if (!stream.Read_U8(id))
        return "TRIED TO READ() IN TOO MUCH OF MSGID_MISSED!!!";
    target.Player_Missed(id);
    return Unread_Test(stream, "DID NOT READ IN ALL OF MSGID_MISSED!!");
}

// 77: u8 id, f32 respawn x, f32 respawn y.
Outcome Player_Died(Bit_Reader& stream, Game_Message_Target& target)
{
    uint8_t id;
    float x, y;
    if (!(stream.Read_U8(id) && stream.Read_F32(x) && stream.Read_F32(y)))
        return "TRYING TO READ IN TOO MUCH OF A MSGID_PLAYER_DIED PACKET!!";
    target.Player_Died(id, x, y);
    return Unread_Test(stream, "DID NOT READ IN ALL OF A MSGID_PLAYER_DIED PACKET!!");
}

// 80: str(1024) text. No end test of its own.
Outcome Server_Text(Bit_Reader& stream, Game_Message_Target& target)
{
    std::string text;
    Decode_String(text, SERVER_TEXT_LIMIT, stream);
    target.Console() << text << " <--- msg" << std::endl;
    target.Chat_Text(text, 0.0f, 1.0f, 0.0f);
    return HANDLED;
}

// 250: exactly 100 u8 values.
Outcome Reliability_Test(Bit_Reader& stream, Game_Message_Target& target)
{
    for (size_t i = 0; i < RELIABILITY_TEST_VALUES; ++i) {
        uint8_t value;
        if (!stream.Read_U8(value))
            return "TRIED TO READ() IN TOO MUCH OF MSGID_RELLIABILITY_TEST!!!";
        target.Console() << int(value) << " <----- value sent" << std::endl;
    }
    return Unread_Test(stream, "DID NOT READ IN ALL OF MSGID_RELIABLITY_TEST!!!");
}

} // namespace

std::optional<std::string> Handle_Game_Message(uint8_t id, Bit_Reader& stream, uint32_t time_stamp,
                                               uint32_t now, Game_Message_Target& target)
{
    switch (id) {
    case MSGID_NEW_PLAYER_JOINED: return New_Player_Joined(stream, target);
    case MSGID_PLAYER_DISCONNECTED: return Player_Disconnected(stream, target);
    case MSGID_CHAT_TEXT: return Chat_Text(stream, now, target);
    case MSGID_WEAPON_FIRED: return Weapon_Fired(stream, time_stamp, target);
    case MSGID_PLAYER_MOVING: return Player_Moving(stream, time_stamp, target);
    case MSGID_YOUR_ENTERING_A_MAP: return Your_Entering_A_Map(stream, time_stamp, now, target);
    case MSGID_PLAYER_ENTERING_YOUR_MAP: return Player_Entering_Your_Map(stream, target);
    case MSGID_PLAYER_LEAVING_YOUR_MAP: return Player_Leaving_Your_Map(stream, target);
    case MSGID_HIT: return Hit(stream, target);
    case MSGID_MISSED: return Missed(stream, target);
    case MSGID_PLAYER_DIED: return Player_Died(stream, target);
    case MSGID_SERVER_TEXT: return Server_Text(stream, target);
    case MSGID_RELIABLITY_TEST: return Reliability_Test(stream, target);
    default:
        return "UNHANDLED MESSAGE IN NETWORK::PROCCESS_GAME_MESSAGE()! MSGID = " + Int_To_String(id) +
               "Bits In Packet: " + Uint_To_String(static_cast<uint32_t>(stream.Bits_Total()));
    }
}
