// Play saved as it goes: the players who changed, every round, and whoever died, killed or went
// through a portal, at the end of that step; one transaction for all who are due together.
#include "server/game_server.h"

#include "server/game_store.h"
#include "server/server_log.h"

void Game_Server::Save_As_Played()
{
    const uint64_t now = Now_Ms();
    const bool round = now - saves_round_at >= SAVE_INTERVAL_MS;
    if (round)
        saves_round_at = now;
    std::vector<Character_Save> due;
    players.For_Each([&](Online_Player& player) {
        if (player.save_now || (round && !(Save_Of(player) == player.saved)))
            due.push_back(Save_Of(player));
        player.save_now = false;
    });
    if (!due.empty())
        Write_Saves(due);
}

bool Game_Server::Save_Everyone_Now()
{
    std::vector<Character_Save> everyone;
    players.For_Each([&](Online_Player& player) {
        everyone.push_back(Save_Of(player));
        player.save_now = false;
    });
    return everyone.empty() || Write_Saves(everyone);
}

bool Game_Server::Write_Saves(const std::vector<Character_Save>& saves)
{
    std::vector<int64_t> not_held;
    if (!store.Save_Played(saves, options.world, not_held)) {
        Log_Error("could not save " + std::to_string(saves.size()) + " players: " + store.Last_Error());
        return false;
    }
    // Each save is the latest of its character, made in this step.
    std::map<int64_t, const Character_Save*> by_character;
    for (const Character_Save& save : saves)
        by_character[save.character_id] = &save;
    players.For_Each([&](Online_Player& player) {
        const auto found = by_character.find(player.character_id);
        if (found != by_character.end())
            player.saved = *found->second;
    });
    for (int64_t character : not_held)
        Log_Warning("character " + std::to_string(character) + " not saved: world " + Quoted(options.world) +
                    " no longer holds its lease");
    return true;
}
