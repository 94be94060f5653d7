/*
 * Keeps writes to be repeated in one queue and replays them from the front. Save and Release
 * append through Add, unless a save can overwrite one already waiting. Write removes entries only
 * after the store has accepted them, so a failure leaves the rest in place and in order for the
 * next call.
 */
#include "server/desks/pending_writes.h"

#include "server/store/game_store.h"
#include "server/common/server_log.h"

void Pending_Writes::Save(const Character_Save& save)
{
    // Searched from the back so that the character's newest entry decides: with a save and then a
    // release of 7 waiting, a new save of 7 meets the release first and is appended.
    for (auto item = waiting.rbegin(); item != waiting.rend(); ++item) {
        if (item->save.character_id != save.character_id)
            continue;
        if (item->release)
            break; // a later life in the world: after the release
        item->save = save;
        return;
    }
    Add({false, save});
}

void Pending_Writes::Release(int64_t character_id)
{
    Write_Item item;
    item.release = true;
    item.save.character_id = character_id;
    Add(item);
}

void Pending_Writes::Add(const Write_Item& item)
{
    if (waiting.size() >= MAX_WAITING) {
        const Write_Item& oldest = waiting.front();
        Log_Error(std::string("the database has not taken ") + std::to_string(waiting.size()) +
                  " writes: the oldest, the " + (oldest.release ? "lease release" : "save") + " of character " +
                  std::to_string(oldest.save.character_id) + ", is given up");
        waiting.pop_front();
    }
    waiting.push_back(item);
}

bool Pending_Writes::Holds(int64_t character_id) const
{
    for (const Write_Item& item : waiting)
        if (item.save.character_id == character_id)
            return true;
    return false;
}

size_t Pending_Writes::Write(Game_Store& store, const std::string& world, std::vector<int64_t>& not_held)
{
    size_t written = 0;
    while (!waiting.empty()) {
        if (waiting.front().release) {
            if (!store.Release_Lease(waiting.front().save.character_id, world))
                break;
            waiting.pop_front();
            ++written;
            continue;
        }
        // Gathers the saves up to the next release: save, save, release, save goes out as a batch
        // of two, the release, then a batch of one.
        std::vector<Character_Save> saves;
        for (auto item = waiting.begin(); item != waiting.end() && !item->release; ++item)
            saves.push_back(item->save);
        std::vector<int64_t> unheld;
        if (!store.Save_Played(saves, world, unheld))
            break;
        not_held.insert(not_held.end(), unheld.begin(), unheld.end());
        waiting.erase(waiting.begin(), waiting.begin() + std::ptrdiff_t(saves.size()));
        written += saves.size();
    }
    return written;
}
