// Play saved as it goes: the players who changed, every round, and whoever died, killed or went
// through a portal, at the end of that step; one transaction for all who are due together.
#include "server/desks/game_server.h"

#include "server/store/game_store.h"
#include "server/common/server_log.h"

#include <algorithm>

// Collects everyone due into one Write_Saves call. A player with save_now set is due at once; the
// others only when a round comes and their state differs from player.saved, which starts as the
// state they entered with and follows each successful write.
void Game_Server::Save_As_Played()
{
    const uint64_t now = Now_Ms();
    const bool round = now - saves_round_at >= SAVE_INTERVAL_MS;
    if (round)
        saves_round_at = now;
    std::vector<Character_Save> due;
    players.For_Each([&](World_Player& player) {
        if (player.save_now || (round && !(Save_Of(player) == player.saved)))
            due.push_back(Save_Of(player));
        // Cleared even if the write then fails, because Write_Saves puts failed saves in pending.
        player.save_now = false;
    });
    if (!due.empty())
        Write_Saves(due);
}

// False means the saves were queued in pending rather than written; with nobody in the world the
// answer is true.
bool Game_Server::Save_Everyone_Now()
{
    Write_Pending(true); // what waits goes first, or everyone waits behind it
    std::vector<Character_Save> everyone;
    players.For_Each([&](World_Player& player) {
        everyone.push_back(Save_Of(player));
        player.save_now = false;
    });
    return everyone.empty() || Write_Saves(everyone);
}

bool Game_Server::Write_Saves(const std::vector<Character_Save>& saves)
{
    std::vector<int64_t> not_held;
    // Behind what waits, so that nothing is written out of its order.
    const bool written = pending.Empty() && store.Save_Played(saves, options.world, not_held);
    // Either older writes still wait and the store was not asked, or it failed just now; only the
    // second is logged here. player.saved stays as it was, so a player who still differs from it
    // is due again next round.
    if (!written) {
        if (pending.Empty())
            Log_Error("could not save " + std::to_string(saves.size()) + (saves.size() == 1 ? " player" : " players") +
                      " (kept to be written again): " + store.Last_Error());
        for (const Character_Save& save : saves)
            pending.Save(save);
        return false;
    }
    // Each save is the latest of its character, made in this step.
    std::map<int64_t, const Character_Save*> by_character;
    for (const Character_Save& save : saves)
        by_character[save.character_id] = &save;
    players.For_Each([&](World_Player& player) {
        const auto found = by_character.find(player.character_id);
        if (found != by_character.end())
            player.saved = *found->second;
    });
    Log_Not_Held(not_held);
    return true;
}

// Goes straight to the store only when nothing waits: a release overtaking the character's queued
// save would let another world read the old state.
void Game_Server::Release_Lease(int64_t character_id, const std::string& name)
{
    if (pending.Empty() && store.Release_Lease(character_id, options.world))
        return;
    if (pending.Empty())
        Log_Error("could not release the lease of " + Quoted(name) + " (kept to be made again): " +
                  store.Last_Error());
    pending.Release(character_id);
}

void Game_Server::Write_Pending(bool at_once)
{
    const uint64_t now = Now_Ms();
    if (pending.Empty() || (!at_once && now - pending_tried_at < pending_retry_ms))
        return;
    pending_tried_at = now;
    std::vector<int64_t> not_held;
    const size_t written = pending.Write(store, options.world, not_held);
    pending_written += written;
    // One write getting through resets the wait; a try with none doubles it, up to
    // PENDING_RETRY_MOST_MS.
    pending_retry_ms = written ? PENDING_RETRY_MS : std::min(pending_retry_ms * 2, PENDING_RETRY_MOST_MS);
    Log_Not_Held(not_held);
    if (pending.Empty()) {
        Log_Info("the " + std::to_string(pending_written) +
                 " saves and lease releases that waited for the database are made");
        pending_written = 0;
    }
}

// Acts only when the store's state changes, with store_lost_at marking an outage already reported.
// Once the store is back, the waiting writes are tried at once, whatever retry wait has built up.
void Game_Server::Watch_Store()
{
    const std::string lost_because = store.Lost_Because();
    if (!lost_because.empty() && !store_lost_at) {
        store_lost_at = Now_Ms();
        Log_Error("the database is lost (play goes on, its saves wait): " + lost_because);
    } else if (lost_because.empty() && store_lost_at) {
        // Adding 500 rounds to the nearest second: 2600 ms gives 3, 2400 ms gives 2.
        Log_Info("the database is back after " + std::to_string((Now_Ms() - *store_lost_at + 500) / 1000) + " s; " +
                 std::to_string(pending.Count()) + " saves and lease releases wait to be made");
        store_lost_at.reset();
        Write_Pending(true);
    }
}

void Game_Server::Log_Not_Held(const std::vector<int64_t>& characters)
{
    for (int64_t character : characters)
        Log_Warning("character " + std::to_string(character) + " not saved: world " + Quoted(options.world) +
                    " no longer holds its lease");
}
