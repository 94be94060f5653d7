// The look at who sees whom over all player ids at once: the answers by id, packed into words,
// are the ones asked one by one.
#include "server/world/sight_lanes.h"

#include "game/character_rules.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(Sight_Lanes, PackedAnswersAreTheOnesOfTheirIds)
{
    // Ids at both ends of every word, and a few between.
    const int ids[] = {0, 1, 7, 8, 62, 63, 64, 65, 100, 127, 128, 191, 192, 200, 253, 254};
    Id_Bytes bytes{};
    std::bitset<MAX_PLAYER_IDS> bits;
    for (int id : ids) {
        bytes[id] = 1;
        bits.set(id);
    }
    const Id_Words from_bytes = Words_Of(bytes), from_bits = Words_Of(bits);
    for (int id = 0; id < ID_LANES; ++id) {
        const bool wanted = id < MAX_PLAYER_IDS && bits.test(id);
        EXPECT_EQ((from_bytes[id / 64] >> (id % 64) & 1) != 0, wanted) << "id " << id;
        EXPECT_EQ((from_bits[id / 64] >> (id % 64) & 1) != 0, wanted) << "id " << id;
    }
}

TEST(Sight_Lanes, EachIdIsAskedWhetherItTouchesTheBox)
{
    const Sight_Box box{100, 200, 900, 700};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float x, y;
        bool touches;
    };
    const Case cases[] = {
        {500, 500, true},
        {900, 700, true},                                      // feet on the bottom right corner
        {900.5f, 500, false},                                  // just right of it
        {100 - CHARACTER_WIDTH, 200 - CHARACTER_HEIGHT, true}, // its far corner on the top left one
        {99 - CHARACTER_WIDTH, 500, false},
        {500, 199 - CHARACTER_HEIGHT, false},
        {nan, 500, false},
        {500, nan, false},
    };
    std::array<float, ID_LANES> xs, ys;
    xs.fill(nan);
    ys.fill(nan);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Each case at an id of its own, spread over the lanes.
        xs[i * 31] = cases[i].x;
        ys[i * 31] = cases[i].y;
    }
    Id_Bytes touching;
    Touching(box, xs.data(), ys.data(), touching);
    for (int id = 0; id < ID_LANES; ++id) {
        const bool is_case = id % 31 == 0 && size_t(id / 31) < std::size(cases);
        EXPECT_EQ(touching[id], is_case && cases[id / 31].touches ? 1 : 0) << "id " << id;
    }
}

} // namespace
