#pragma once
// The pictures drawn in one cell of a tile map, in order. Nearly every cell has one or two, so
// those live in the cell itself: a map of thousands of cells is read, copied and freed without a
// heap block per cell. A cell with more keeps all of its layers on the heap.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

struct Tile_Layer {
    unsigned texture = 0;   // GL texture name, resolved from tileset_index when a map is loaded
    int32_t tileset_index = 0;
    float tex_left = 0, tex_top = 0;     // top-left of the picture, fractions of the tileset image
    float tex_width = 0, tex_height = 0; // size of the picture, fractions of the tileset image
    int32_t level = 0; // -2..0 below the characters, 1..2 above; any other level is never drawn

    bool operator==(const Tile_Layer&) const = default;
};

class Tile_Layers {
public:
    Tile_Layers() = default;
    Tile_Layers(std::initializer_list<Tile_Layer> layers) { *this = layers; }
    Tile_Layers& operator=(std::initializer_list<Tile_Layer> layers)
    {
        resize(layers.size());
        std::copy(layers.begin(), layers.end(), begin());
        return *this;
    }

    size_t size() const { return count; }
    bool empty() const { return count == 0; }

    Tile_Layer* begin() { return data(); }
    Tile_Layer* end() { return data() + count; }
    const Tile_Layer* begin() const { return data(); }
    const Tile_Layer* end() const { return data() + count; }
    Tile_Layer& operator[](size_t i) { return data()[i]; }
    const Tile_Layer& operator[](size_t i) const { return data()[i]; }
    const Tile_Layer& at(size_t i) const; // throws std::out_of_range past the end

    // Layers past the old size are new, default layers; layers past the new size are gone.
    void resize(size_t n);
    void push_back(Tile_Layer layer)
    {
        resize(count + 1);
        data()[count - 1] = layer;
    }

    bool operator==(const Tile_Layers& other) const { return std::equal(begin(), end(), other.begin(), other.end()); }

private:
    static constexpr size_t IN_PLACE = 2;

    Tile_Layer* data() { return count <= IN_PLACE ? in_place.data() : heap.data(); }
    const Tile_Layer* data() const { return count <= IN_PLACE ? in_place.data() : heap.data(); }

    std::array<Tile_Layer, IN_PLACE> in_place{};
    std::vector<Tile_Layer> heap; // every layer while there are more than IN_PLACE, else empty
    size_t count = 0;
};
