#pragma once
// Shot_Grid: where a world's projectiles stood when it was filled, bucketed by square cells of
// map pixels, so that the hit test looks at the shots near a character instead of at every shot.
// A shot is in every cell its rectangle touches (edges included, as Boxes_Overlap counts them); one
// whose rectangle is not finite, or lies far outside any map, is a candidate for everyone.
#include <cstddef>
#include <cstdint>
#include <vector>

struct Body;
struct Shot;

class Shot_Grid {
public:
    // Forgets what it held and takes the shots' rectangles as they are now.
    void Fill(const std::vector<Shot*>& shots);

    // The indices (into the filled list) of the shots that may touch body, each once, in
    // ascending order: every shot whose rectangle touches it is among them.
    void Near(const Body& body, std::vector<size_t>& indices) const;

private:
    struct Span {
        int64_t first_column, first_row, last_column, last_row;
    };
    // The cells a rectangle touches at the current cell size; false when it has none (not finite
    // or too far out).
    bool Cells_Of(const Body& body, Span& span) const;

    size_t shot_count = 0;
    float cell_size = 0;
    Span area{};                 // the cells the grid holds
    int64_t columns = 0;
    std::vector<uint32_t> start; // per cell, where its shots begin in in_cell (one more at the end)
    std::vector<uint32_t> in_cell;
    std::vector<uint32_t> everywhere; // shots with no cells, candidates for every body
    // Scratch while filling, kept so that a pass allocates nothing once it has seen its largest volley.
    std::vector<Span> spans;
    std::vector<bool> placed;
    std::vector<uint32_t> filling;
};
