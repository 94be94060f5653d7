/*
 * Moves a cell's layers between the in-place slots and the heap as their number crosses IN_PLACE,
 * and offers checked access to them.
 */
#include "game/tile_layers.h"

#include <stdexcept>
#include <string>

const Tile_Layer& Tile_Layers::at(size_t i) const
{
    if (i >= count)
        throw std::out_of_range("Tile_Layers::at: layer " + std::to_string(i) + " of " + std::to_string(count));
    return data()[i];
}

void Tile_Layers::resize(size_t n)
{
    const auto first = [](auto& layers, size_t k) { return layers.begin() + std::ptrdiff_t(k); };
    if (n <= IN_PLACE) {
        if (count > IN_PLACE) { // back from the heap
            std::copy(heap.begin(), first(heap, n), in_place.begin());
            heap = {};
        } else if (n > count) { // what a smaller size left behind is not kept
            std::fill(first(in_place, count), first(in_place, n), Tile_Layer{});
        }
    } else {
        if (count <= IN_PLACE)
            heap.assign(in_place.begin(), first(in_place, count));
        heap.resize(n);
    }
    // Set last, because data() chooses the storage by count: an allocation that throws above
    // leaves the old layers in view.
    count = n;
}
