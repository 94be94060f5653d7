/*
 * Checks the loading of spawn places from city maps written to a temporary folder. One test draws
 * places for new characters and compares them with the usable regions. The other reads the error
 * text when loading fails.
 */
#include "server/desks/map_spawns.h"

#include "tests/server/temp_folder.h"
#include "tests/server/test_maps.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Map_Spawns, NewCharactersStartOnTheCitysSpawnRegions)
{
    // At 32 to a tile, 5 * 32 + 3 is y 163, inside row 5 (160 to 191); y 230 is in row 7.
    Temp_Folder folder;
    // A portal is not a spawn, nor a respawn region (for those standing again only); a spawn whose
    // arrival point is in the wall of row 5 is not used.
    Write_Test_City(folder.File("cityA.map"), {{"spawn", 100, 40}, {"portal", 200, 40}, {"spawn", 300, 230},
                                               {"spawn", 64, 5 * 32 + 3}, {"respawn", 400, 400}});
    std::string error;
    auto spawns = Map_Spawns::Load(folder.path.string(), error);
    ASSERT_NE(spawns, nullptr) << error;

    // Repeats fold in the set, so the last comparison fails both for a place never drawn and for
    // an unwanted one.
    std::set<std::pair<float, float>> seen;
    for (int i = 0; i < 100; ++i) {
        auto place = spawns->New_Character_Place();
        ASSERT_TRUE(place.has_value());
        EXPECT_EQ(place->map_id, 0);
        seen.insert({place->x, place->y});
    }
    EXPECT_EQ(seen, (std::set<std::pair<float, float>>{{100.f, 40.f}, {300.f, 230.f}}));
}

TEST(Map_Spawns, ACityWithoutSpawnsOrWithoutAFileIsNamed)
{
    Temp_Folder folder;
    std::string error;
    EXPECT_EQ(Map_Spawns::Load(folder.path.string(), error), nullptr);
    EXPECT_NE(error.find(folder.File("cityA.map")), std::string::npos) << error;

    Write_Test_City(folder.File("cityA.map"), {{"portal", 100, 40}});
    // Emptied so that the check below cannot be met by the earlier load's message.
    error.clear();
    EXPECT_EQ(Map_Spawns::Load(folder.path.string(), error), nullptr);
    EXPECT_NE(error.find("no usable spawn region"), std::string::npos) << error;

    std::ofstream(folder.File("cityA.map"), std::ios::binary) << "not a map";
    error.clear();
    EXPECT_EQ(Map_Spawns::Load(folder.path.string(), error), nullptr);
    EXPECT_NE(error.find("cityA.map"), std::string::npos) << error;
}

} // namespace
