#pragma once
// The world's writes that the store did not take (saves and lease releases), kept in the order
// they were made and written again until they go through. A character's later save replaces an
// earlier one of it that still waits, in its place (it says all the earlier one said); so a
// save always comes before the release made after it. Bounded: beyond MAX_WAITING the oldest is
// given up, and the log says so.
#include "server/store/store_records.h"

#include <deque>
#include <string>
#include <vector>

class Game_Store;

class Pending_Writes {
public:
    // A write a player a minute for hours of a full world's outage; beyond it the oldest go.
    static constexpr size_t MAX_WAITING = 4096;

    void Save(const Character_Save& save);
    void Release(int64_t character_id);

    bool Empty() const { return waiting.empty(); }
    size_t Count() const { return waiting.size(); }
    // Whether a write about the character waits.
    bool Holds(int64_t character_id) const;

    // Writes what waits, in order, until one fails (saves side by side in one transaction);
    // answers how many went through. Saves of characters the world no longer holds are done
    // with, unwritten; their ids go to not_held.
    size_t Write(Game_Store& store, const std::string& world, std::vector<int64_t>& not_held);

private:
    struct Write_Item {
        bool release = false; // else a save
        Character_Save save;  // release: its character_id alone
    };
    void Add(const Write_Item& item);

    std::deque<Write_Item> waiting;
};
