#include "game/tile_layers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

Tile_Layer Marked(int marker) { return {unsigned(marker), marker, 0.5f, 0.25f, 0.125f, 0.125f, marker}; }

std::vector<Tile_Layer> Held(const Tile_Layers& layers) { return {layers.begin(), layers.end()}; }

// Every change goes to a std::vector too: the cell's layers must always read as the vector's,
// whether they sit in the cell or on the heap, and however often they moved between the two.
TEST(Tile_Layers, Reads_As_A_Vector_Through_Every_Size_Change)
{
    const struct {
        const char* what;
        std::vector<size_t> sizes; // resized to each in turn, marking every layer after it
    } cases[] = {
        {"grows in place", {0, 1, 2}},
        {"onto the heap and back", {1, 2, 3, 5, 2, 1, 0}},
        {"from nothing straight onto the heap", {0, 4}},
        {"from the heap straight to nothing", {6, 0, 3}},
        {"shrinks in place, then grows over what it dropped", {2, 1, 2, 0, 2}},
        {"shrinks on the heap, then comes back to the cell", {5, 3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tile_Layers layers;
        std::vector<Tile_Layer> model;
        int marker = 1;
        for (size_t n : c.sizes) {
            SCOPED_TRACE(n);
            layers.resize(n);
            model.resize(n);
            ASSERT_EQ(Held(layers), model) << "a grown layer must be a new, default one";
            for (size_t i = 0; i < n; ++i)
                layers[i] = model[i] = Marked(marker++);
            ASSERT_EQ(Held(layers), model);
            EXPECT_EQ(layers.size(), n);
            EXPECT_EQ(layers.empty(), n == 0);
        }
        const Tile_Layers copy = layers;
        EXPECT_EQ(Held(copy), model);
        EXPECT_EQ(copy, layers);
    }
}

TEST(Tile_Layers, Equal_By_What_They_Hold_Only)
{
    Tile_Layers shrunk{Marked(1), Marked(2)};
    shrunk.resize(1); // the second layer still sits in the cell, unused
    EXPECT_EQ(shrunk, Tile_Layers{Marked(1)});
    EXPECT_NE(shrunk, Tile_Layers{Marked(2)});
    EXPECT_NE(shrunk, (Tile_Layers{Marked(1), Marked(2)}));

    Tile_Layers pushed;
    for (int i = 1; i <= 4; ++i)
        pushed.push_back(Marked(i));
    EXPECT_EQ(pushed, (Tile_Layers{Marked(1), Marked(2), Marked(3), Marked(4)}));
    pushed.push_back(pushed[0]); // a layer of its own, copied before it grows
    EXPECT_EQ(pushed[4], Marked(1));
}

TEST(Tile_Layers, At_Refuses_A_Layer_Past_The_End)
{
    const Tile_Layers layers{Marked(1), Marked(2), Marked(3)};
    EXPECT_EQ(layers.at(2), Marked(3));
    EXPECT_THROW(layers.at(3), std::out_of_range);
    EXPECT_THROW(Tile_Layers{}.at(0), std::out_of_range);
}

} // namespace
