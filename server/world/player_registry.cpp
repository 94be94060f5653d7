/*
 * Keeps each player in the slot whose index is its id, so finding one is a plain array access and
 * walking the slots gives id order. Players are allocated singly, so a pointer handed out stays
 * good until Remove frees that player.
 */
#include "server/world/player_registry.h"

World_Player* Player_Registry::Add()
{
    for (int id = 0; id < MAX_PLAYER_IDS; ++id) {
        if (!slots[id]) {
            slots[id] = std::make_unique<World_Player>();
            slots[id]->player_id = uint8_t(id);
            ++count;
            return slots[id].get();
        }
    }
    return nullptr;
}

void Player_Registry::Remove(uint8_t player_id)
{
    if (player_id >= MAX_PLAYER_IDS || !slots[player_id])
        return;
    slots[player_id].reset();
    --count;
    // Ids are reused: with its old flag left set, a newcomer under id 7 would pass for someone the
    // other clients already know.
    for (auto& slot : slots) {
        if (slot)
            slot->knows.reset(player_id);
    }
}

World_Player* Player_Registry::Find(uint8_t player_id)
{
    return player_id < MAX_PLAYER_IDS ? slots[player_id].get() : nullptr;
}

std::vector<World_Player*> Player_Registry::On_Map(uint8_t map_id, const World_Player* except)
{
    std::vector<World_Player*> found;
    found.reserve(count);
    For_Each([&](World_Player& player) {
        if (&player != except && player.Map_Id() == map_id)
            found.push_back(&player);
    });
    return found;
}

std::vector<World_Player*> Player_Registry::Knowing(uint8_t player_id)
{
    std::vector<World_Player*> found;
    // Id 255 fits the byte but not the bitset, whose test would throw.
    if (player_id >= MAX_PLAYER_IDS)
        return found;
    found.reserve(count);
    For_Each([&](World_Player& player) {
        if (player.knows.test(player_id))
            found.push_back(&player);
    });
    return found;
}

std::vector<World_Player*> Player_Registry::All()
{
    std::vector<World_Player*> found;
    found.reserve(count);
    For_Each([&](World_Player& player) { found.push_back(&player); });
    return found;
}
