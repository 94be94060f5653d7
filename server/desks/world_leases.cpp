// One character online in one world: the leases of this world's players renewed, characters
// given up when another world asks, and entering held characters once they are let go.
#include "server/desks/game_server.h"

#include "net/transport_wire.h"
#include "server/store/game_store.h"
#include "server/common/server_log.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <set>

void Game_Server::Tend_Leases()
{
    for (const Release_Ask& ask : store.Take_Release_Asks(options.world))
        Give_Up_Character(ask);

    const uint64_t now = Now_Ms();
    if (entering_retry_at && now >= *entering_retry_at) {
        std::vector<Peer_Id> entering;
        for (const auto& [peer, session] : sessions) {
            if (session.entering && now >= session.entering->next_try)
                entering.push_back(peer);
        }
        for (Peer_Id peer : entering)
            Retry_Entering(sessions.at(peer), now);
        entering_retry_at.reset();
        for (const auto& [peer, session] : sessions)
            if (session.entering)
                entering_retry_at = std::min(entering_retry_at.value_or(UINT64_MAX), session.entering->next_try);
    }

    if (now - leases_renewed_at >= uint64_t(Lease_Ms() / 3)) {
        leases_renewed_at = now;
        Renew_Leases();
    }
}

void Game_Server::Retry_Entering(Session& session, uint64_t now)
{
    Session::Entering& entering = *session.entering;
    const std::optional<Character_Record> character = store.Find_Character(session.account_id, entering.name);
    Lease_Holder holder;
    const Lease_Result lease = character ? store.Take_Lease(character->id, options.world, Lease_Ms(), holder)
                                         : Lease_Result::Failed;
    if (lease == Lease_Result::Held_Elsewhere) {
        if (now < entering.give_up_at) {
            entering.next_try = now + LEASE_RETRY_MS;
            return;
        }
        Log_Warning(Quoted(entering.name) + " of " + Quoted(session.user_name) + " could not enter: world " +
                    Quoted(holder.world) + " keeps it");
        Send_Away(session, DISCONNECT_REFUSED);
        return;
    }
    const std::string name = entering.name;
    session.entering.reset();
    if (lease == Lease_Result::Failed) {
        Log_Error("could not lease " + Quoted(name) + " to this world: " +
                  (character ? store.Last_Error() : "the character is gone"));
        Send_Away(session, DISCONNECT_REFUSED);
        return;
    }
    const Peer_Id peer = session.peer;
    Admit(session, *character);
    if (sessions.count(peer))
        Release_Held(session);
}

void Game_Server::Give_Up_Character(const Release_Ask& ask)
{
    for (auto& [peer, session] : sessions) {
        if (!session.player_id)
            continue;
        const World_Player* player = players.Find(*session.player_id);
        if (!player || player->character_id != ask.character_id)
            continue;
        Log_Info(Quoted(player->name) + " of " + Quoted(session.user_name) + " is entering world " +
                 Quoted(ask.asker) + ": saved and sent away from this one");
        Send_Away(session, DISCONNECT_ON_PURPOSE);
        return;
    }
    // Not here any more: the lease went with the player, or its release waits for the database.
    if (pending.Holds(ask.character_id))
        Write_Pending(true);
}

void Game_Server::Renew_Leases()
{
    // Only the leases of the players here: one whose release failed is not renewed for ever.
    std::vector<int64_t> online;
    players.For_Each([&](const World_Player& player) { online.push_back(player.character_id); });
    const auto asked = std::chrono::steady_clock::now();
    const std::optional<std::vector<int64_t>> held = store.Renew_Leases(options.world, Lease_Ms(), online);
    store_latency_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count();
    if (!held) {
        if (!store_lost_at) // while it is lost, the line that said so stands for this
            Log_Warning("could not renew the leases of world " + Quoted(options.world) + ": " + store.Last_Error());
        return;
    }
    // A lease can only be lost by running out (this world was out of touch with the database
    // longer than a lease); another world may already play the character, so no save here.
    const std::set<int64_t> kept(held->begin(), held->end());
    std::vector<Peer_Id> lost;
    for (const auto& [peer, session] : sessions) {
        const World_Player* player = session.player_id ? players.Find(*session.player_id) : nullptr;
        if (player && !kept.count(player->character_id))
            lost.push_back(peer);
    }
    for (Peer_Id peer : lost) {
        Session& session = sessions.at(peer);
        Log_Warning("client " + session.Who() + " sent away unsaved: its character's lease ran out");
        Send_Away(session, DISCONNECT_ON_PURPOSE, Leaving::Unsaved);
    }
}
