#pragma once
// Where a new character first appears. The server asks this, so that the places can come from
// the map files' spawn regions or, in tests, from a fixed list.
#include "server/store/store_records.h"

#include <optional>
#include <string>
#include <vector>

class Spawn_Source {
public:
    virtual ~Spawn_Source() = default;
    // A place for a new character; empty when there is none.
    virtual std::optional<Character_Place> New_Character_Place() = 0;
};

// Hands out the given places in turn.
class Fixed_Spawn_Source final : public Spawn_Source {
public:
    explicit Fixed_Spawn_Source(std::vector<Character_Place> places) : places(std::move(places)) {}
    std::optional<Character_Place> New_Character_Place() override;

private:
    std::vector<Character_Place> places;
    size_t next = 0;
};
