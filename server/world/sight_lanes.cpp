#include "server/world/sight_lanes.h"

#include "game/character_rules.h"

#include <bit>
#include <cstring>

namespace {

// The pointers alias nothing (and the box is a copy), so the loop is vectorised without a test
// for overlaps.
void Touching_Lanes(const Sight_Box view, const float* __restrict xs, const float* __restrict ys,
                    uint8_t* __restrict into)
{
    for (int id = 0; id < ID_LANES; ++id)
        into[id] = Touches(view, xs[id], ys[id], CHARACTER_WIDTH, CHARACTER_HEIGHT) ? 1 : 0;
}

} // namespace

void Touching(const Sight_Box& box, const float* xs, const float* ys, Id_Bytes& into)
{
    Touching_Lanes(box, xs, ys, into.data());
}

Id_Words Words_Of(const Id_Bytes& bytes)
{
    Id_Words words{};
    for (int first = 0; first < ID_LANES; first += 8) {
        // Eight bytes in one load, byte i at bit 8 i.
        uint64_t eight = 0;
        std::memcpy(&eight, &bytes[first], sizeof eight);
        if constexpr (std::endian::native == std::endian::big) {
            uint64_t reversed = 0;
            for (int i = 0; i < 8; ++i)
                reversed |= (eight >> (8 * i) & 0xff) << (8 * (7 - i));
            eight = reversed;
        }
        // Byte i (0 or 1) at bit 8 i is moved to bit 56 + i by the multiplier's term 2^(56 - 7 i);
        // every other product lands below bit 56 or beyond bit 63, each at a bit of its own.
        words[first / 64] |= ((eight * 0x0102040810204080ull) >> 56) << (first % 64);
    }
    return words;
}

Id_Words Words_Of(const std::bitset<MAX_PLAYER_IDS>& bits)
{
    const std::bitset<MAX_PLAYER_IDS> low_word(~uint64_t{0});
    Id_Words words{};
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = ((bits >> (64 * i)) & low_word).to_ullong();
    return words;
}
