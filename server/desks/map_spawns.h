#pragma once
// The places where new characters appear: the spawn regions of "cityA.map" in the data folder
// (not its respawn regions, which are only for those standing again after dying).
#include "server/desks/spawn_source.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

class Map_Spawns final : public Spawn_Source {
public:
    // nullptr with error filled when the city's map cannot be read or has no spawn region.
    static std::unique_ptr<Map_Spawns> Load(const std::string& data_dir, std::string& error);
    std::optional<Character_Place> New_Character_Place() override;
    const std::vector<Character_Place>& Places() const { return places; }

private:
    explicit Map_Spawns(std::vector<Character_Place> places) : places(std::move(places)) {}
    std::vector<Character_Place> places;
    std::minstd_rand random{std::random_device{}()};
};
