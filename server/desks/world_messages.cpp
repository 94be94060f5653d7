// Chat, shots and moves of players in the world, checked for shape and order by the caller, go to
// the shared world's rules (shared_world.h), within the player's input budget (input_budget.h).
#include "server/desks/game_server.h"

#include "game/clock.h"
#include "server/world/shared_world.h"

namespace {

const char* Kind_Name(Input_Kind kind)
{
    return kind == Input_Kind::Move ? "moves" : kind == Input_Kind::Shot ? "shots" : "chat lines";
}

} // namespace

void Game_Server::Handle_World_Message(Session& session, World_Player& player, const Parsed_Request& parsed)
{
    const std::optional<uint32_t> stamp =
        parsed.header.time_stamped ? std::optional<uint32_t>(parsed.header.time_stamp) : std::nullopt;
    const Client_Request& request = *parsed.request;
    const auto* move = std::get_if<To_Server::Player_Moving>(&request);
    const auto* shot = std::get_if<To_Server::Weapon_Fired>(&request);
    const auto* chat = std::get_if<To_Server::Chat_Text>(&request);
    // An empty line says nothing (held Return repeats it 33 times a second): it costs no budget.
    if (chat && chat->text.empty())
        return;
    const Input_Kind kind = move ? Input_Kind::Move : shot ? Input_Kind::Shot : Input_Kind::Chat_Line;
    // Charged as of its arrival, as the packet budget is.
    switch (session.input.Take(kind, session.heard_ms)) {
    case Input_Budget::Verdict::Taken:
        break;
    case Input_Budget::Verdict::Over_Budget:
        Log_About(session, Log_Level::Warning, "client " + session.Who() + " over its budget of " +
                  std::to_string(session.input.Per_Second(kind)) + " " + Kind_Name(kind) + " a second: the excess is dropped");
        return;
    case Input_Budget::Verdict::Over_Fan_Out:
        Log_About(session, Log_Level::Warning, "client " + session.Who() + " reached more than " +
                  std::to_string(session.input.Fan_Out_Per_Second()) + " others' messages in a second: its " +
                  Kind_Name(kind) + " are dropped until that refills");
        return;
    case Input_Budget::Verdict::Gone_On:
        Throw_Out(session, "went on past its budget of " + std::to_string(session.input.Per_Second(kind)) + " " +
                               Kind_Name(kind) + " a second");
        return;
    }
    const uint64_t before = outbox.Deliveries_Posted();
    if (move)
        world->Move(player, GetTime(), stamp, *move);
    else if (shot)
        world->Fire(player, GetTime(), stamp, *shot);
    else
        world->Say(player, chat->text);
    session.input.Charge_Fan_Out(outbox.Deliveries_Posted() - before, session.heard_ms);
}
