// The in-game handlers (game_message_handlers.h) run on this client's game.
#include "core/log.h"
#include "net/bit_reader.h"
#include "net/client_game_target.h"
#include "game/clock.h"
#include "net/game_message_handlers.h"
#include "net/network.h"

void Network::Proccess_Game_Message(uint8_t id, Bit_Reader& stream, uint32_t t)
{
    Client_Game_Target target(*this);
    // The target lives for this one message only. A text returned by the handler is reported as
    // fatal; an empty optional means nothing to report.
    if (const std::optional<std::string> report = Handle_Game_Message(id, stream, t, Current_Clock_Source(), target))
        Report(*report, REPORT_FATAL);
}
