#pragma once
// A few building blocks for the game's effects, all deterministic: the same calls give the same
// samples on every machine (a fixed noise generator, no library randomness).
#include <cstdint>
#include <vector>

using Samples = std::vector<float>;

// A tone gliding from one frequency to another over seconds, with a sine, square-ish or
// triangle voice, at amplitude; its envelope rises in attack seconds and falls off to the end.
enum class Voice { Sine, Square, Triangle };
Samples Tone(float seconds, float from_hz, float to_hz, Voice voice, float amplitude, float attack = 0.005f);

// Noise, low-passed (0..1: 1 is raw), with the same envelope.
Samples Noise(float seconds, float smoothing, float amplitude, uint32_t seed, float attack = 0.002f);

// The two added sample by sample (the longer one's length); b starts offset seconds in.
Samples Mix(const Samples& a, const Samples& b, float offset = 0);
// One after the other, with gap seconds of silence between.
Samples Then(const Samples& a, const Samples& b, float gap = 0);
