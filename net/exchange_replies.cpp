/*
 * Turns the bytes of one received packet into an Exchange_Packet for the exchange that is waiting.
 * Texts_Of gives that exchange's reply id and report texts; Read_Exchange_Packet reads the header,
 * sorts the packet into a kind by its id and lets the catalogue's Read_Message fill the reply or
 * welcome. Short reads and leftover bits end up in packet.fatal, lines to print in packet.console,
 * and the caller acts on both. Nothing changes between calls: the text tables are constant.
 */
#include "net/exchange_replies.h"

#include "core/strings.h"
#include "net/bit_reader.h"
#include "net/message_ids.h"
#include "net/packet.h"

#include <sstream>
#include <stdexcept>
#include <type_traits>

namespace {

struct Exchange_Texts {
    uint8_t reply_id;
    // Used when the header is cut short, which for entering the world includes the time stamp that
    // may precede the id.
    const char* id_read_failure;
    const char* reply_read_failure;
    const char* unread_console_suffix; // nullptr: no console line
    const char* unread_report;         // the id and the packet's bits follow when add_id_and_bits
    bool add_id_and_bits;
    // Where this is false, MSGID_STATIC_DATA gets no special treatment and comes back as OTHER.
    bool takes_static_data;
};

// The tables are static, so the reference handed back stays valid after the call.
const Exchange_Texts& Texts_Of(Exchange exchange)
{
    static const Exchange_Texts ACCOUNT_CREATION{
        MSGID_ACCOUNT_CREATION_REPLY,
        "READING IN TOO MUCH INSIDE Network_Mediator::Send_Account_Creation_Request()!!!",
        "READING IN TOO MUCH INSIDE Network_Mediator::Send_Account_Creation_Request()!!!",
        " <-- # of unread bits",
        "DID NOT READ IN ALL DATA OF Network_Mediator::Send_Account_Creation_Request().. MSGID = ",
        true,
        true};
    static const Exchange_Texts LOGIN{
        MSGID_LOGIN_REQUEST_REPLY,
        "READ() IS TRYING TO READ IN TOO MUCH DATA INSIDE NETWORK_MEDIATOR::SEND_LOGIN_REQUEST!!",
        "READ() IS READING IN TOO MUCH FROM A MSGID_LOGIN_REQUEST_REPLY PACKET!!",
        " <--- # of unread bits",
        "DID NOT READ IN ALL DATA OF Network_Mediator::Send_Login_Reques()",
        false,
        true};
    static const Exchange_Texts CHARACTER_SELECTION{
        MSGID_CHARACTER_SELECTION_REPLY,
        "READ() IS READING IN TOO MUCH FROM A SEND_CHARACTER_SELECTION_REQUEST()!!",
        "READ() IS READING IN TOO MUCH FROM A MSGID_CHARACTER_SELECTION_REPLY PACKET!!",
        nullptr,
        "DID NOT READ IN ALL OF PACKET INSIDE Network_Mediator::Send_Character_Selection_Request()!!",
        false,
        false};
    static const Exchange_Texts CHARACTER_CREATION{
        MSGID_CHARACTER_CREATION_REPLY,
        "TRYING TO READ() IN TOO MUCH INSIDE Network_Mediator::Send_Character_Creation_Request()!!",
        "TRYING TO READ() IN TOO MUCH INSIDE Network_Mediator::Send_Character_Creation_Request()!!",
        nullptr,
        "DID NOT READ IN ALL THE DATA INSIDE NETWORK_MEDIATOR::sEND_CHARACTER_CREATION-REQUEST()!!!!",
        false,
        false};
    static const Exchange_Texts CHARACTER_DELETION{
        MSGID_CHARACTER_DELETION_REPLY,
        "TRYING TO READ() TOO MUCH INSIDE Network_Mediator::Send_Character_Deletion_Request()!!",
        "TRYING TO READ() TOO MUCH INSIDE Network_Mediator::Send_Character_Deletion_Request()!!",
        nullptr,
        "DID NOT READ IN ALL OF PACKET INSIDE Network_Mediator::Send_Character_Deletion_Request()!!!",
        false,
        false};
    static const Exchange_Texts ENTERING_WORLD{
        MSGID_WELCOME_TO_THE_GAME,
        "READ() IS READING IN TOO MUCH FROM Send_Entering_World_Request()!!",
        "READ() IS READING IN TOO MUCH FROM A MSGID_WELCOME_TO_THE_GAME PACKET!!",
        " <--- number of unread bits",
        "DID NOT READ IN ALL OF PACKET INSIDE Network_Mediator::Send_Entering_World_Request()!!!",
        false,
        false};
    switch (exchange) {
    case Exchange::ACCOUNT_CREATION: return ACCOUNT_CREATION;
    case Exchange::LOGIN: return LOGIN;
    case Exchange::CHARACTER_SELECTION: return CHARACTER_SELECTION;
    case Exchange::CHARACTER_CREATION: return CHARACTER_CREATION;
    case Exchange::CHARACTER_DELETION: return CHARACTER_DELETION;
    // Leaves the switch for the return below, which gives every path a result without a default
    // that would silence a compiler's warning about a new enumerator.
    case Exchange::ENTERING_WORLD: break;
    }
    return ENTERING_WORLD;
}

bool Is_Connection_Loss(uint8_t id)
{
    return id == ID_DISCONNECTION_NOTIFICATION || id == ID_CONNECTION_LOST;
}

// The reply of an exchange other than entering the world: its result, and for the selection
// its names.
template <class Reply>
bool Read_Reply(Bit_Reader& stream, Exchange_Packet& packet)
{
    Reply reply;
    const bool whole = Read_Message(stream, reply);
    // Taken over even from a short read; the false answer then makes the caller add the fatal
    // report, so result counts only when fatal is empty.
    packet.result = reply.result;
    // A plain if would require every Reply type to have names, as both branches would be compiled
    // for each of them.
    if constexpr (std::is_same_v<Reply, To_Client::Character_Selection_Reply>)
        packet.names = std::move(reply.names);
    return whole;
}

// Turns the run-time exchange into the message type to read. Entering the world throws, so the
// caller has to branch to Read_Welcome before coming here.
bool Read_Reply(Exchange exchange, Bit_Reader& stream, Exchange_Packet& packet)
{
    switch (exchange) {
    case Exchange::ACCOUNT_CREATION: return Read_Reply<To_Client::Account_Creation_Reply>(stream, packet);
    case Exchange::LOGIN: return Read_Reply<To_Client::Login_Request_Reply>(stream, packet);
    case Exchange::CHARACTER_SELECTION: return Read_Reply<To_Client::Character_Selection_Reply>(stream, packet);
    case Exchange::CHARACTER_CREATION: return Read_Reply<To_Client::Character_Creation_Reply>(stream, packet);
    case Exchange::CHARACTER_DELETION: return Read_Reply<To_Client::Character_Deletion_Reply>(stream, packet);
    case Exchange::ENTERING_WORLD: break;
    }
    throw std::logic_error("entering the world has a welcome, not a reply");
}

// The position line comes once the player count is read, before the records.
bool Read_Welcome(Bit_Reader& stream, Exchange_Packet& packet)
{
    // Runs in the middle of Read_Message, and true lets it go on to the player records. The line
    // is therefore in packet.console even when a later record is cut short and the packet ends up
    // fatal.
    const auto take_head = [&](const To_Client::Welcome_To_The_Game& welcome) {
        std::ostringstream line;
        line << welcome.x << " " << welcome.y << " <--- X,Y received when entering game";
        packet.console.push_back(line.str());
        return true;
    };
    return Read_Message(stream, packet.welcome, take_head);
}

// Works on its own copy of the packet, so the id, the time stamp and the console lines gathered so
// far go back together with the report.
Exchange_Packet Fatal(Exchange_Packet packet, const char* report)
{
    packet.fatal = report;
    return packet;
}

} // namespace

Exchange_Packet Read_Exchange_Packet(Exchange exchange, const uint8_t* bytes, size_t length)
{
    const Exchange_Texts& texts = Texts_Of(exchange);
    Bit_Reader stream(bytes, length);
    Exchange_Packet packet;
    // Only the welcome may come with a time stamp; elsewhere 23 is an id like any other.
    const Stamp stamp = exchange == Exchange::ENTERING_WORLD ? Stamp::MAY_COME : Stamp::NOT_EXPECTED;
    Message_Header header;
    const bool whole_header = Read_Header(stream, header, stamp) == Header_Read::WHOLE;
    packet.id = header.id;
    packet.time_stamp = header.time_stamp;
    // The kind is still OTHER at this point, so a caller must look at fatal before it acts on
    // kind.
    if (!whole_header)
        return Fatal(packet, texts.id_read_failure);

    if (Is_Connection_Loss(packet.id)) {
        packet.kind = Exchange_Packet::CONNECTION_LOST;
        // The other exchanges carry on to the unread test at the end, so there a loss event with
        // bits after its id comes back with a fatal report as well.
        if (exchange == Exchange::ENTERING_WORLD)
            return packet; // it leaves at once
    } else if (packet.id == texts.reply_id) {
        if (exchange == Exchange::ENTERING_WORLD) {
            packet.kind = Exchange_Packet::WELCOME;
            if (!Read_Welcome(stream, packet))
                return Fatal(packet, texts.reply_read_failure);
        } else {
            packet.kind = Exchange_Packet::REPLY;
            if (!Read_Reply(exchange, stream, packet))
                return Fatal(packet, texts.reply_read_failure);
        }
    } else if (texts.takes_static_data && packet.id == MSGID_STATIC_DATA) {
        packet.kind = Exchange_Packet::STATIC_DATA;
        To_Client::Static_Data notice;
        // The answer is not tested: a notice cut short still counts as STATIC_DATA, with whatever
        // name was filled in.
        Read_Message(stream, notice);
        packet.file_name = notice.file_name;
        std::ostringstream line;
        line << packet.file_name << " <-- file to download ";
        packet.console.push_back(line.str());
        return packet; // it leaves at once, whatever is left
    } else {
        // Returning here skips the unread test, which would otherwise report the body that this
        // reader leaves alone on purpose.
        packet.kind = Exchange_Packet::OTHER;
        return packet;
    }

    // Reached by replies, by the welcome and by loss events outside entering the world. A login
    // reply with 8 bits too many gives the console line "8 <--- # of unread bits" and the login's
    // unread_report as fatal; the result that was read stays in the packet.
    if (stream.Unread_Bits() > 0) {
        if (texts.unread_console_suffix)
            packet.console.push_back(Uint_To_String(uint32_t(stream.Unread_Bits())) + texts.unread_console_suffix);
        std::string report = texts.unread_report;
        // Only account creation asks for this. The number added is the size of the whole packet,
        // not the unread count that went to the console.
        if (texts.add_id_and_bits)
            report += Int_To_String(packet.id) + "Bits In Packet: " + Uint_To_String(uint32_t(stream.Bits_Total()));
        packet.fatal = report;
    }
    return packet;
}
