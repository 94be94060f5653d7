// Any bytes as a packet from the server, the way the client and the bot read them: the header,
// then the catalogue reader of that id; and as a clock packet and a time-stamped packet of the
// transport. Nothing may crash or read outside the bytes, and a reader must never claim more
// than the packet holds.
#include "net/bit_reader.h"
#include "net/message_catalogue.h"
#include "net/transport_wire.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

template <typename Message>
void Read_As(Bit_Reader& in)
{
    Message message;
    Read_Message(in, message);
}

void Read_Body(uint8_t id, Bit_Reader& in)
{
    using namespace To_Client;
    switch (id) {
    case MSGID_NEW_PLAYER_JOINED: Read_As<New_Player_Joined>(in); break;
    case MSGID_PLAYER_DISCONNECTED: Read_As<Player_Disconnected>(in); break;
    case MSGID_CHAT_TEXT: Read_As<Chat_Text>(in); break;
    case MSGID_WEAPON_FIRED: Read_As<Weapon_Fired>(in); break;
    case MSGID_PLAYER_MOVING: Read_As<Player_Moving>(in); break;
    case MSGID_YOUR_ENTERING_A_MAP: Read_As<Your_Entering_A_Map>(in); break;
    case MSGID_PLAYER_ENTERING_YOUR_MAP: Read_As<Player_Entering_Your_Map>(in); break;
    case MSGID_PLAYER_LEAVING_YOUR_MAP: Read_As<Player_Leaving_Your_Map>(in); break;
    case MSGID_HIT: Read_As<Hit>(in); break;
    case MSGID_MISSED: Read_As<Missed>(in); break;
    case MSGID_PLAYER_DIED: Read_As<Player_Died>(in); break;
    case MSGID_SERVER_TEXT: Read_As<Server_Text>(in); break;
    case MSGID_RELIABLITY_TEST: Read_As<Reliability_Test>(in); break;
    case MSGID_ACCOUNT_CREATION_REPLY: Read_As<Account_Creation_Reply>(in); break;
    case MSGID_LOGIN_REQUEST_REPLY: Read_As<Login_Request_Reply>(in); break;
    case MSGID_STATIC_DATA: Read_As<Static_Data>(in); break;
    case MSGID_CHARACTER_SELECTION_REPLY: Read_As<Character_Selection_Reply>(in); break;
    case MSGID_CHARACTER_CREATION_REPLY: Read_As<Character_Creation_Reply>(in); break;
    case MSGID_CHARACTER_DELETION_REPLY: Read_As<Character_Deletion_Reply>(in); break;
    case MSGID_WELCOME_TO_THE_GAME: Read_As<Welcome_To_The_Game>(in); break;
    default: break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bit_Reader in(data, size);
    Message_Header header;
    if (Read_Header(in, header))
        Read_Body(header.id, in);
    if (in.Bits_Read() > in.Bits_Total() || in.Unread_Bits() > in.Bits_Total())
        std::abort();

    Read_Clock_Message(data, size);
    std::vector<uint8_t> copy(data, data + size);
    Rewrite_Time_Stamp(copy.data(), copy.size(), 12345);
    for (size_t i = 0; i < size; ++i)
        if ((i < 1 || i > 4) && copy[i] != data[i])
            std::abort(); // only the stamp may change
    return 0;
}
