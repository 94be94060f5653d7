// The in-game message handlers, one case per message id the server sends during play.
#include "core/log.h"
#include "core/strings.h"
#include "net/bit_reader.h"
#include "net/network.h"

void Network::Proccess_Game_Message(uint8_t id, Bit_Reader& stream, uint32_t)
{
    switch (id) {
    default:
        Report("UNHANDLED MESSAGE IN NETWORK::PROCCESS_GAME_MESSAGE()! MSGID = " + Int_To_String(id) +
                   "Bits In Packet: " + Uint_To_String(static_cast<uint32_t>(stream.Bits_Total())),
               REPORT_FATAL);
    }
}
