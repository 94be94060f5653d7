#pragma once
// The players in the world, by player id. Ids go from 0 to 254, the lowest free one first, and
// are unique among the players online; an id is free again once its player has left.
#include "server/world/world_player.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

class Player_Registry {
public:
    // A new player under the lowest free id; nullptr when all 255 are taken.
    World_Player* Add();
    void Remove(uint8_t player_id); // also forgets it in everyone's known flags
    World_Player* Find(uint8_t player_id);
    size_t Count() const { return count; }

    // The players on map_id, in id order, but except (nullptr: none left out).
    std::vector<World_Player*> On_Map(uint8_t map_id, const World_Player* except = nullptr);
    // Every player whose client has been told about player_id.
    std::vector<World_Player*> Knowing(uint8_t player_id);
    std::vector<World_Player*> All();
    // Calls visit(World_Player&) for every player in id order, making no list (the world's
    // busiest loops).
    template <typename Visit> void For_Each(Visit&& visit)
    {
        for (auto& slot : slots)
            if (slot)
                visit(*slot);
    }

private:
    std::array<std::unique_ptr<World_Player>, MAX_PLAYER_IDS> slots;
    size_t count = 0;
};
