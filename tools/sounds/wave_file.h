#pragma once
// The game's sounds on disk: RIFF WAVE files of 16-bit signed little-endian PCM, one channel,
// 22050 samples a second, the layout SDL_mixer reads:
//
//   offset size field
//   0      4    "RIFF"
//   4      4    36 + data size
//   8      4    "WAVE"
//   12     4    "fmt "
//   16     4    16 (size of the format block)
//   20     2    1 (PCM)
//   22     2    1 channel
//   24     4    22050 samples a second
//   28     4    44100 bytes a second
//   32     2    2 bytes a frame
//   34     2    16 bits a sample
//   36     4    "data"
//   40     4    data size (2 bytes a sample)
//   44          the samples
#include <cstdint>
#include <vector>

constexpr int SOUND_RATE = 22050;

// Samples from -1 to 1 (clipped), rounded to the nearest 16-bit value.
std::vector<uint8_t> Encode_Wave(const std::vector<float>& samples);
