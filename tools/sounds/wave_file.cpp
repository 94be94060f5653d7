/*
 * Packs float samples into the bytes of a mono 16-bit WAVE file: a 44-byte header, then the
 * samples. The Put functions append in file order, so the order of the calls is the file's layout.
 */
#include "tools/sounds/wave_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
void Put_32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}
void Put_16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}
void Put_Tag(std::vector<uint8_t>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}
}

std::vector<uint8_t> Encode_Wave(const std::vector<float>& samples)
{
    const uint32_t data_size = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + data_size);
    Put_Tag(out, "RIFF");
    // The size counts what follows this field, so the first 8 of the 44 header bytes are left out.
    Put_32(out, 36 + data_size);
    Put_Tag(out, "WAVE");
    Put_Tag(out, "fmt ");
    Put_32(out, 16);
    Put_16(out, 1);
    Put_16(out, 1);
    Put_32(out, SOUND_RATE);
    Put_32(out, SOUND_RATE * 2);
    Put_16(out, 2);
    Put_16(out, 16);
    Put_Tag(out, "data");
    Put_32(out, data_size);
    for (float sample : samples) {
        const float clipped = std::clamp(sample, -1.0f, 1.0f);
        // -0.5 becomes -16383.5, rounds to -16384 and is stored as the bits 0xC000.
        Put_16(out, uint16_t(int16_t(std::lround(clipped * 32767.0f))));
    }
    return out;
}
