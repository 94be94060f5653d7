// Chat, shots and moves of players in the world. The shared world's rules (walking, relaying,
// combat, chat delivery) are added here; until then these messages are checked for shape and
// order by the caller and go no further.
#include "server/game_server.h"

void Game_Server::Handle_World_Message(Session&, Online_Player&, const Parsed_Request&)
{
}
