#pragma once
// The look at who sees whom asks every pair of players of a map whether one touches the other's
// view. It is asked a watcher at a time over all player ids at once: positions by player id side
// by side (x and y apart), one byte of answer per id, then the answers packed into bits, where
// whole words of the watcher's sight and known flags meet them. The compiler turns the per-id
// loop into vector instructions.
#include "server/world/player_ids.h"
#include "server/world/sight_area.h"

#include <array>
#include <bitset>
#include <cstdint>

constexpr int ID_LANES = 256; // the player ids, rounded up to whole words

using Id_Bytes = std::array<uint8_t, ID_LANES>;   // 0 or 1 by player id
using Id_Words = std::array<uint64_t, ID_LANES / 64>; // bit id % 64 of word id / 64

// Into[id]: the player whose feet are at (xs[id], ys[id]) touches the box. NaN touches nothing.
void Touching(const Sight_Box& box, const float* xs, const float* ys, Id_Bytes& into);

Id_Words Words_Of(const Id_Bytes& bytes);
Id_Words Words_Of(const std::bitset<MAX_PLAYER_IDS>& bits);
