// Chat, shots and moves of players in the world, checked for shape and order by the caller, go to
// the shared world's rules (shared_world.h).
#include "server/game_server.h"

#include "server/shared_world.h"

void Game_Server::Handle_World_Message(Session&, Online_Player& player, const Parsed_Request& parsed)
{
    const std::optional<uint32_t> stamp =
        parsed.header.time_stamped ? std::optional<uint32_t>(parsed.header.time_stamp) : std::nullopt;
    const Client_Request& request = *parsed.request;
    if (auto* move = std::get_if<To_Server::Player_Moving>(&request))
        world->Move(player, stamp, *move);
    else if (auto* shot = std::get_if<To_Server::Weapon_Fired>(&request))
        world->Fire(player, stamp, *shot);
    else if (auto* chat = std::get_if<To_Server::Chat_Text>(&request))
        world->Say(player, chat->text);
}
