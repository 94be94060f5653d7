// Entering the world (70 -> 71, the message of the day as 80, 49 to the players of that map)
// and leaving it (the character saved, 55 to every client that knows the player).
#include "server/desks/game_server.h"

#include "net/bit_stream.h"
#include "game/clock.h"
#include "net/transport_wire.h"
#include "server/store/game_store.h"
#include "server/common/server_log.h"
#include "server/world/shared_world.h"

#include <algorithm>

namespace {

// The walk only of those in sight: the others stand where they are, as its client will keep them.
To_Client::Welcome_Player Listing_Of(const World_Player& player, bool in_sight)
{
    To_Client::Welcome_Player listed;
    listed.player_id = player.player_id;
    List_Walk(listed, player, in_sight);
    listed.name = player.name;
    return listed;
}

} // namespace

void Game_Server::Enter_World(Session& session, const To_Server::Entering_World_Request& request)
{
    if (players.Count() >= size_t(options.max_players)) {
        Count_Refusal("world_full");
        Log_About(session, Log_Level::Warning, Quoted(request.name) + " of " + Quoted(session.user_name) + " from " +
                  session.Who() + " refused: the world is full (" + std::to_string(players.Count()) + " players, at most " +
                  std::to_string(options.max_players) + ")");
        Send_Away(session, DISCONNECT_SERVER_FULL);
        return;
    }
    const std::optional<Character_Record> character = store.Find_Character(session.account_id, request.name);
    if (!character) {
        // The game's client only offers the names it was sent: this one made a name up.
        Throw_Out(session, "entering the world as " + Quoted(request.name) + ", not a character of " +
                               Quoted(session.user_name));
        return;
    }
    // Its last save must be in before it is read again here.
    if (pending.Holds(character->id))
        Write_Pending(true);
    if (pending.Holds(character->id)) {
        Log_Warning(Quoted(character->name) + " of " + Quoted(session.user_name) +
                    " could not enter: its last save still waits for the database");
        Send_Away(session, DISCONNECT_REFUSED);
        return;
    }
    Lease_Holder holder;
    switch (store.Take_Lease(character->id, options.world, Lease_Ms(), holder)) {
    case Lease_Result::Taken:
        Admit(session, *character);
        return;
    case Lease_Result::Held_Elsewhere: {
        // That world saves the character and lets it go; entering goes on once the lease is free
        // (world_leases.cpp), with where it was saved.
        Log_Info(Quoted(character->name) + " of " + Quoted(session.user_name) + " is online in world " +
                 Quoted(holder.world) + ": asked it to let the character go");
        store.Ask_Release(holder.world, character->id, options.world);
        // A dead holder's lease runs out by then; one still renewed after that is a world
        // that will not let go.
        const uint64_t now = Now_Ms();
        const uint64_t give_up_at = now + uint64_t(std::max<int64_t>(holder.ms_left, 0)) + uint64_t(Lease_Ms());
        session.entering = Session::Entering{character->name, give_up_at, now + LEASE_RETRY_MS};
        entering_retry_at = std::min(entering_retry_at.value_or(UINT64_MAX), session.entering->next_try);
        return;
    }
    case Lease_Result::Failed:
        break;
    }
    Log_Error("could not lease " + Quoted(character->name) + " to this world: " + store.Last_Error());
    Send_Away(session, DISCONNECT_REFUSED);
}

void Game_Server::Admit(Session& session, const Character_Record& character)
{
    World_Player* player = players.Add();
    if (!player) {
        Release_Lease(character.id, character.name);
        Throw_Out(session, "no free player id");
        return;
    }
    const uint32_t now = GetTime();
    player->peer = session.peer;
    player->account_id = session.account_id;
    player->character_id = character.id;
    player->name = character.name;
    world->Place(*player, character.place);
    player->health = character.health;
    player->tally = character.tally;
    player->saved = Character_Save{character.id, character.place, character.health, character.tally};
    session.phase = Session_Phase::In_World;
    session.player_id = player->player_id;
    session.entered_ms = Now_Ms();
    world->Set_Operator(character.name, character.is_operator);

    // The welcome lists the others on the map; the world keeps their positions current, so one
    // stamp of now lets the client walk the walking ones on from there.
    To_Client::Welcome_To_The_Game welcome;
    welcome.player_id = player->player_id;
    welcome.map_id = player->Map_Id();
    welcome.x = player->X();
    welcome.y = player->Y();
    welcome.welcome_text = "Welcome to ZORVA, " + player->name + "!";
    const std::vector<World_Player*> neighbours = players.On_Map(player->Map_Id(), player);
    bool anyone_walks = false;
    for (const World_Player* other : neighbours) {
        welcome.players.push_back(Listing_Of(*other, world->In_Sight(*player, *other)));
        anyone_walks = anyone_walks || welcome.players.back().walking;
        player->knows.set(other->player_id);
    }
    Bit_Stream stream;
    if (anyone_walks)
        Write_Time_Stamp(stream, now);
    Write_Message(stream, welcome);
    Send(session.peer, stream);
    if (!motd.empty())
        Send(session.peer, To_Client::Server_Text{motd});

    Bit_Stream joined;
    Write_Message(joined, To_Client::New_Player_Joined{player->player_id, player->X(), player->Y(), player->name});
    for (World_Player* other : neighbours) {
        Send(other->peer, joined);
        other->knows.set(player->player_id);
    }
    player->log_lines = &session.log_lines;
    Log_About(session, Log_Level::Info,
              Quoted(player->name) + " of " + Quoted(session.user_name) + " entered the world as player " +
                  std::to_string(player->player_id) + " on map " + std::to_string(player->Map_Id()) + " with " +
                  std::to_string(neighbours.size()) + " others there");
    world->Enter(*player, now);
}

void Game_Server::Leave_World(Session& session, Leaving how)
{
    if (!session.player_id)
        return;
    const uint8_t id = *session.player_id;
    session.player_id.reset();
    session.phase = Session_Phase::Logged_In;
    World_Player* player = players.Find(id);
    if (!player)
        return;
    world->Leave(*player);
    if (how == Leaving::Save)
        Write_Saves({Save_Of(*player)});
    // Saved first: the world waiting for the lease reads the character as it is now.
    if (how != Leaving::Unsaved)
        Release_Lease(player->character_id, player->name);
    Bit_Stream gone;
    Write_Message(gone, To_Client::Player_Disconnected{id});
    for (World_Player* other : players.Knowing(id)) {
        if (other != player)
            Send(other->peer, gone);
    }
    Log_About(session, Log_Level::Info, Quoted(player->name) + " (player " + std::to_string(id) + ") left the world");
    players.Remove(id);
}
