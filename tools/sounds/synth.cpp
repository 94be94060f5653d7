/*
 * Builds sounds as lists of float samples at SOUND_RATE. Tone and Noise each generate a raw wave
 * and shape it with the same Envelope; Mix adds two results, and Then is a Mix whose second sound
 * starts after the first. Sums may go beyond -1 to 1 here, as clipping waits until Encode_Wave.
 */
#include "tools/sounds/synth.h"

#include "tools/sounds/wave_file.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float TWO_PI = 6.28318530718f;

// Up in attack seconds, then an exponential fall to about 1 % at the end.
float Envelope(size_t i, size_t count, float attack)
{
    const float t = float(i) / float(SOUND_RATE);
    const float up = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    const float progress = float(i) / float(std::max<size_t>(count, 1));
    return up * std::exp(-4.6f * progress);
}

size_t Count(float seconds)
{
    return size_t(seconds * float(SOUND_RATE));
}
}

Samples Tone(float seconds, float from_hz, float to_hz, Voice voice, float amplitude, float attack)
{
    const size_t count = Count(seconds);
    Samples out(count);
    float phase = 0;
    for (size_t i = 0; i < count; ++i) {
        const float progress = float(i) / float(count);
        const float hz = from_hz + (to_hz - from_hz) * progress;
        // The phase is summed step by step, so a changing frequency bends the wave without a jump.
        // Keeping only the fraction holds the float's precision on long tones.
        phase += hz / float(SOUND_RATE);
        phase -= std::floor(phase);
        float wave = 0;
        switch (voice) {
        case Voice::Sine:
            wave = std::sin(TWO_PI * phase);
            break;
        case Voice::Square:
            // tanh flattens the sine's peaks into a soft-edged square of about 0.8 at most.
            wave = std::tanh(4.0f * std::sin(TWO_PI * phase)) * 0.8f;
            break;
        case Voice::Triangle:
            // Runs from 1 at phase 0 down to -1 at 0.5 and back up.
            wave = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
            break;
        }
        out[i] = wave * amplitude * Envelope(i, count, attack);
    }
    return out;
}

Samples Noise(float seconds, float smoothing, float amplitude, uint32_t seed, float attack)
{
    const size_t count = Count(seconds);
    Samples out(count);
    uint32_t state = seed ? seed : 1;
    float low = 0;
    for (size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly and are scaled to -1 up to just below 1.
        const float raw = float(state >> 8) / float(1u << 24) * 2.0f - 1.0f;
        low += (raw - low) * smoothing;
        out[i] = low * amplitude * Envelope(i, count, attack);
    }
    return out;
}

Samples Mix(const Samples& a, const Samples& b, float offset)
{
    const size_t start = Count(offset);
    // The zero fill is what makes the silence when b starts after a has ended.
    Samples out(std::max(a.size(), start + b.size()), 0.0f);
    for (size_t i = 0; i < a.size(); ++i)
        out[i] += a[i];
    for (size_t i = 0; i < b.size(); ++i)
        out[start + i] += b[i];
    return out;
}

Samples Then(const Samples& a, const Samples& b, float gap)
{
    return Mix(a, b, float(a.size()) / float(SOUND_RATE) + gap);
}
