/*
 * Decodes one in-game message and applies it to a Game_Message_Target. Handle_Game_Message picks a
 * handler by id; the handler reads its fields with Read_Message, acts on the target and as a rule
 * ends with Unread_Test. An empty Outcome means there is nothing to report, a text is a fatal
 * report for the caller. Reading comes first, so a failed read changes nothing, except in
 * Your_Entering_A_Map and Reliability_Test, which act while they read. Bytes left over are
 * reported after the change has been made.
 */
#include "net/game_message_handlers.h"

#include "core/console_line.h"
#include "core/strings.h"
#include "net/bit_reader.h"
#include "game/chat_types.h"
#include "game/clock.h"
#include "game/weapon_rules.h"
#include "net/game_message_target.h"
#include "net/message_catalogue.h"
#include "net/message_ids.h"

#include <ostream>
#include <stdexcept>

namespace {

using Outcome = std::optional<std::string>;
const Outcome HANDLED = std::nullopt;

// Each handled message's fatal reports: a fixed-size field that runs past the end, and what the
// handler leaves unread after its work (nullptr: no end test of its own, the caller's runs).
struct Message_Reports {
    uint8_t id;
    const char* read_failure;
    const char* unread;
    bool unread_count_follows = false; // the unread bits in decimal follow the text
};

// One row per message that a handler here reads; a new handler needs its row too, since Reports_Of
// throws when it finds none.
constexpr Message_Reports REPORTS[] = {
    {MSGID_NEW_PLAYER_JOINED, "READ()'ING IN TOO MUCH FROM A MSGID_NEW_PLAYER_JOINED PACKET!!",
     "DID NOT READ IN ALL OF MSGID_NEW_PLAYER_JOINED!!!"},
    {MSGID_PLAYER_DISCONNECTED, "TRYING TO READ() IN TOO MUCH FROM A MSGID_PLAYER_DISCONNECTED PACKET!!",
     "DID NOT READ IN ALL OF MSGID_PLAYER_DISCONNECTED!!!"},
    {MSGID_CHAT_TEXT, "TRIED TO READ() TOO MUCH FROM A MSGID_CHAT_TEXT!!!",
     "DID NOT READ IN ALL OF MSGID_CHAT_TEXT!!!   BITS LEFT IN PACKET: ", true},
    {MSGID_WEAPON_FIRED, "TRYING TO READ() IN TOO MUCH FROM A MSGID_WEAPON_FIRED PACKET!!",
     "DID NOT READ IN ALL OF MSGID_WEAPON_FIRED!!!"},
    {MSGID_YOUR_ENTERING_A_MAP, "TRIED TO READ() IN TOO MUCH OF MSGID_YOUR_ENTERING_A_MAP!!!",
     "DID NOT READ IN ALL OF MSGID_YOUR_ENTERING_A_MAP!!!"},
    {MSGID_PLAYER_ENTERING_YOUR_MAP, "TRIED TO READ() IN TOO MUCH OF MSGID_PLAYER_ENTERING_YOUR_MAP!!!",
     "DID NOT READ IN ALL OF MSGID_PLAYER_ENTERING_YOUR_MAP!!!"},
    {MSGID_PLAYER_LEAVING_YOUR_MAP, "TRIED TO READ() IN TOO MUCH OF MSGID_PLAYER_LEAVING_YOUR_MAP!!!",
     "DID NOT READ IN ALL OF MSGID_PLAYER_LEAVING_YOUR_MAP!!!"},
    {MSGID_HIT, "TRIED TO READ() IN TOO MUCH OF MSGID_HIT!!!", "DID NOT READ IN ALL OF MSGID_HIT!!"},
    {MSGID_MISSED, "TRIED TO READ() IN TOO MUCH OF MSGID_MISSED!!!", "DID NOT READ IN ALL OF MSGID_MISSED!!"},
    {MSGID_PLAYER_DIED, "TRYING TO READ IN TOO MUCH OF A MSGID_PLAYER_DIED PACKET!!",
     "DID NOT READ IN ALL OF A MSGID_PLAYER_DIED PACKET!!"},
    {MSGID_PLAYER_MOVING, "READ()'ING IN TOO MUCH FROM A MSGID_PLAYER_MOVING PACKET!!",
     "DID NOT READ IN ALL OF MSGID_PLAYER_MOVING!!!"},
    // Its only field is a string, and string reads do not fail.
    {MSGID_SERVER_TEXT, nullptr, nullptr},
    {MSGID_RELIABLITY_TEST, "TRIED TO READ() IN TOO MUCH OF MSGID_RELLIABILITY_TEST!!!",
     "DID NOT READ IN ALL OF MSGID_RELIABLITY_TEST!!!"},
};

const Message_Reports& Reports_Of(uint8_t id)
{
    for (const Message_Reports& reports : REPORTS)
        if (reports.id == id)
            return reports;
    // Reached only when a handler's id has no row in REPORTS: a mistake in the program, not in the
    // packet, hence an exception and not an Outcome.
    throw std::logic_error("no reports for handled message " + Int_To_String(id));
}

// Not to be called for an id whose read_failure is null, as MSGID_SERVER_TEXT's is: the Outcome's
// string cannot be built from a null pointer.
Outcome Read_Failure(uint8_t id)
{
    return Reports_Of(id).read_failure;
}

// A handler's own end test: what it leaves unread is its report.
Outcome Unread_Test(const Bit_Reader& stream, uint8_t id)
{
    if (stream.Unread_Bits() == 0)
        return HANDLED;
    const Message_Reports& reports = Reports_Of(id);
    // A null text leaves the leftover to the caller's own end test.
    if (reports.unread == nullptr)
        return HANDLED;
    std::string report = reports.unread;
    // Two bytes left in a chat message give the text followed by 16.
    if (reports.unread_count_follows)
        report += Uint_To_String(static_cast<uint32_t>(stream.Unread_Bits()));
    return report;
}

Outcome New_Player_Joined(Bit_Reader& stream, Game_Message_Target& target)
{
    To_Client::New_Player_Joined joined;
    if (!Read_Message(stream, joined))
        return Read_Failure(joined.ID);
    Remote_Player_Record joiner;
    joiner.player_id = joined.player_id;
    joiner.x = joined.x;
    joiner.y = joined.y;
    joiner.name = joined.name;
    // Whatever map the server has the joiner on, we show it on ours.
    joiner.map_id = target.Local_Map_Id();
    // The target is changed before the end test, so the joiner is added even when spare bytes then
    // make a report.
    target.Add_Remote_Player(joiner);
    return Unread_Test(stream, joined.ID);
}

Outcome Player_Disconnected(Bit_Reader& stream, Game_Message_Target& target)
{
    To_Client::Player_Disconnected gone;
    if (!Read_Message(stream, gone))
        return Read_Failure(gone.ID);
    // An unknown id is fatal here, where a move or a shot from an unknown player just gets a
    // console line.
    if (!target.Is_Remote_Player(gone.player_id))
        return "a player disconnected who's ID wasnt in our other_players registry!!!";
    target.Remove_Remote_Player(gone.player_id);
    return Unread_Test(stream, gone.ID);
}

Outcome Chat_Text(Bit_Reader& stream, uint32_t now, Game_Message_Target& target)
{
    To_Client::Chat_Text chat;
    if (!Read_Message(stream, chat))
        return Read_Failure(chat.ID);
    // Speech and shouts are passed on with over_head set; a whisper names its speaker too, but
    // with over_head false. Notices and information go in as plain text, so their speaker_id is
    // dropped.
    switch (chat.chat_type) {
    case CHAT_SAID:
    case CHAT_SHOUT:
        target.Chat_Message(chat.speaker_id, now, chat.text, true, 1.0f, 1.0f, 1.0f);
        break;
    case CHAT_NOTICE:
        target.Chat_Text(chat.text, 1.0f, 1.0f, 0.0f);
        break;
    case CHAT_INFORMATION:
        target.Chat_Text(chat.text, 0.2f, 1.0f, 1.0f);
        break;
    case CHAT_WHISPER:
        target.Chat_Message(chat.speaker_id, now, chat.text, false, 0.0f, 0.0f, 1.0f);
        break;
    default: // no type the catalogue knows
        return "UKNOWN CHAT TYPE WHEN PARSING CHAT_TEXT MESSAGE!!";
    }
    return Unread_Test(stream, chat.ID);
}

Outcome Weapon_Fired(Bit_Reader& stream, uint32_t time_stamp, Game_Message_Target& target)
{
    To_Client::Weapon_Fired shot;
    if (!Read_Message(stream, shot))
        return Read_Failure(shot.ID);
    // Only other players' shots come back to us; our own were built when we fired.
    if (!target.Is_Remote_Player(shot.shooter_id)) {
        target.Console() << " RECIEVED WEAPON FIRED MESG FROM UNKNOWN PLAYER!!" << '\n';
        // No end test here: whatever follows the message is left for the caller's.
        return HANDLED;
    }
    (Console_Line() << int(shot.kind) << " <--- wpnid \n").Write_To(target.Console());
    // kind comes from the packet. Values from WEAPON_KINDS up are logged above and start no shot,
    // yet the message still counts as handled if nothing is left unread.
    if (shot.kind < WEAPON_KINDS)
        target.Weapon_Fired(shot.shooter_id, shot.kind, shot.spawn_x, shot.spawn_y, shot.aim_x, shot.aim_y,
                            time_stamp);
    return Unread_Test(stream, shot.ID);
}

Outcome Player_Moving(Bit_Reader& stream, uint32_t time_stamp, Game_Message_Target& target)
{
    To_Client::Player_Moving move;
    if (!Read_Message(stream, move))
        return Read_Failure(move.ID);
    (Console_Line() << move.x << ' ' << move.y << " <--- x/y\n").Write_To(target.Console());
    // A move for an unknown player is logged and dropped; the end test still runs, as the message
    // was read in full.
    if (target.Is_Remote_Player(move.player_id))
        target.Set_Remote_Movement(move.player_id, time_stamp, move.x, move.y, float(move.target_x),
                                   float(move.target_y));
    else
        target.Console() << "player's ID not found from a MSGID_PLAYER_MOVING packet" << '\n';
    return Unread_Test(stream, move.ID);
}

// The records are acted on as they are read: a known player we do not have ends the reading,
// and the records after it stay unread.
Outcome Your_Entering_A_Map(Bit_Reader& stream, uint32_t time_stamp, uint32_t now, Game_Message_Target& target)
{
    To_Client::Your_Entering_A_Map entering;
    // Read_Message calls this for each player record; true lets it go on, false stops it. It
    // relies on entering.map_id being read already, because the local player is still on the old
    // map and Local_Map_Id would answer that one.
    const auto take_player = [&](const To_Client::Map_Player& player) {
        // A player the server has not told us of before is added from the record itself.
        if (!player.known) {
            target.Add_Remote_Player(Record_Of(player, entering.map_id, time_stamp));
            return true;
        }
        if (!target.Is_Remote_Player(player.player_id)) {
            target.Console() << " GOT A PLAYERS INFO WHOS NOT IN OUR OTHER PLAYERS LIST FROM A ENTERING MAP PACKET!!"
                             << '\n'
                             << " SERVER SAYS WE HAVE SEEN HIM BEFORE THOUGH........" << '\n';
            return false;
        }
        // Elapsed_Since turns the stamp and the present time into how far behind the walk we are;
        // a standing player needs just a place.
        if (player.walking) {
            target.Set_Remote_Walk(player.player_id, player.x, player.y, player.vx, player.vy, player.target_x,
                                   player.target_y, Elapsed_Since(time_stamp, now));
        } else {
            target.Place_Remote_Player(player.player_id, player.x, player.y);
        }
        return true;
    };
    if (!Read_Message(stream, entering, take_player))
        return Read_Failure(entering.ID);
    // Done after the records, so the walkers are already stored when the target loads the map and
    // catches players up.
    target.Local_Player_Enters_Map(entering.x, entering.y, entering.map_id);
    return Unread_Test(stream, entering.ID);
}

Outcome Player_Entering_Your_Map(Bit_Reader& stream, Game_Message_Target& target)
{
    To_Client::Player_Entering_Your_Map arriving;
    if (!Read_Message(stream, arriving))
        return Read_Failure(arriving.ID);
    // Three cases: new to us by the server's word, so added with the name; known and in our list,
    // so moved to our map; known but missing from the list, so nothing but a console line.
    if (!arriving.known) {
        Remote_Player_Record record;
        record.player_id = arriving.player_id;
        record.x = arriving.x;
        record.y = arriving.y;
        record.name = arriving.name;
        record.map_id = target.Local_Map_Id();
        target.Add_Remote_Player(record);
    } else if (target.Is_Remote_Player(arriving.player_id)) {
        target.Remote_Player_Enters_Local_Map(arriving.player_id, arriving.x, arriving.y);
    } else {
        target.Console() << " RECEIVED A MSGID_PLAYER_ENTERING_YOUR_MAP FROM A PLAYER NOT IN OUR LIST BUT THE "
                            "SERVER SAYS WE HAVE SEEN HIM BEFORE!!"
                         << '\n';
        return HANDLED;
    }
    return Unread_Test(stream, arriving.ID);
}

Outcome Player_Leaving_Your_Map(Bit_Reader& stream, Game_Message_Target& target)
{
    To_Client::Player_Leaving_Your_Map leaving;
    bool known = false;
    // Stores the answer and returns it, so known outlives the read and an unknown id stops the
    // read before the map byte.
    const auto take_player_id = [&](uint8_t id) { return known = target.Is_Remote_Player(id); };
    if (!Read_Message(stream, leaving, take_player_id))
        return Read_Failure(leaving.ID);
    if (!known) {
        // The map byte stays unread: the caller's end test ends the program.
        target.Console() << " GOT A PLAYER LEAVING YOUR MAP MESSAGE FROM A PLAYER NOT FOUND IN OUR LIST!!"
                         << '\n';
        return HANDLED;
    }
    // The player is kept and given another map id, not removed, so a later arrival marked known
    // finds the entry.
    target.Set_Remote_Map(leaving.player_id, leaving.map_id);
    return Unread_Test(stream, leaving.ID);
}

Outcome Hit(Bit_Reader& stream, Game_Message_Target& target)
{
    To_Client::Hit hit;
    if (!Read_Message(stream, hit))
        return Read_Failure(hit.ID);
    target.Player_Hit(hit.player_id, hit.damage);
    return Unread_Test(stream, hit.ID);
}

Outcome Missed(Bit_Reader& stream, Game_Message_Target& target)
{
    To_Client::Missed missed;
    if (!Read_Message(stream, missed))
        return Read_Failure(missed.ID);
    target.Player_Missed(missed.player_id);
    return Unread_Test(stream, missed.ID);
}

Outcome Player_Died(Bit_Reader& stream, Game_Message_Target& target)
{
    To_Client::Player_Died died;
    if (!Read_Message(stream, died))
        return Read_Failure(died.ID);
    // The position in the message is where the player comes back to life, not where it fell.
    target.Player_Died(died.player_id, died.x, died.y);
    return Unread_Test(stream, died.ID);
}

Outcome Server_Text(Bit_Reader& stream, Game_Message_Target& target)
{
    To_Client::Server_Text text;
    // The result is ignored because a string read does not fail. A leftover is not reported here
    // either, since both texts in this message's row are null.
    Read_Message(stream, text);
    target.Console() << text.text << " <--- msg" << '\n';
    target.Chat_Text(text.text, 0.0f, 1.0f, 0.0f);
    return Unread_Test(stream, text.ID);
}

// Each value is written out as it is read, so a test cut short shows how far it came.
Outcome Reliability_Test(Bit_Reader& stream, Game_Message_Target& target)
{
    To_Client::Reliability_Test test;
    // Returns true for every value, so the callback itself never cuts the reading short.
    const auto take_value = [&](uint8_t value) {
        target.Console() << int(value) << " <----- value sent" << '\n';
        return true;
    };
    if (!Read_Message(stream, test, take_value))
        return Read_Failure(test.ID);
    return Unread_Test(stream, test.ID);
}

} // namespace

// The two times differ: time_stamp is handed in by the caller, clock.Now() is the moment of
// handling. Chat takes just the moment, shots and moves just the stamp, and entering a map needs
// both to work out the delay.
std::optional<std::string> Handle_Game_Message(uint8_t id, Bit_Reader& stream, uint32_t time_stamp,
                                               const Clock_Source& clock, Game_Message_Target& target)
{
    switch (id) {
    case MSGID_NEW_PLAYER_JOINED: return New_Player_Joined(stream, target);
    case MSGID_PLAYER_DISCONNECTED: return Player_Disconnected(stream, target);
    case MSGID_CHAT_TEXT: return Chat_Text(stream, clock.Now(), target);
    case MSGID_WEAPON_FIRED: return Weapon_Fired(stream, time_stamp, target);
    case MSGID_PLAYER_MOVING: return Player_Moving(stream, time_stamp, target);
    case MSGID_YOUR_ENTERING_A_MAP: return Your_Entering_A_Map(stream, time_stamp, clock.Now(), target);
    case MSGID_PLAYER_ENTERING_YOUR_MAP: return Player_Entering_Your_Map(stream, target);
    case MSGID_PLAYER_LEAVING_YOUR_MAP: return Player_Leaving_Your_Map(stream, target);
    case MSGID_HIT: return Hit(stream, target);
    case MSGID_MISSED: return Missed(stream, target);
    case MSGID_PLAYER_DIED: return Player_Died(stream, target);
    case MSGID_SERVER_TEXT: return Server_Text(stream, target);
    case MSGID_RELIABLITY_TEST: return Reliability_Test(stream, target);
    default:
        // Bits_Total is the length of the whole message, read or not: 9 bytes give 72.
        return "UNHANDLED MESSAGE IN NETWORK::PROCCESS_GAME_MESSAGE()! MSGID = " + Int_To_String(id) +
               "Bits In Packet: " + Uint_To_String(static_cast<uint32_t>(stream.Bits_Total()));
    }
}
