// zorva_sounds DATA_FOLDER: makes every sound effect of the game into DATA_FOLDER/sounds/ (normally
// data/). Deterministic: running it again gives the same bytes.
#include "tools/sounds/synth.h"
#include "tools/sounds/wave_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct Effect {
    const char* file;
    Samples samples;
};

std::vector<Effect> Effects()
{
    return {
        // A dry crack with a short metallic ring.
        {"gun.wav", Mix(Noise(0.12f, 0.55f, 0.7f, 11), Tone(0.09f, 1400, 500, Voice::Square, 0.25f))},
        // Three quick, lighter cracks.
        {"burst_gun.wav", Then(Then(Noise(0.06f, 0.6f, 0.55f, 21), Noise(0.06f, 0.6f, 0.5f, 22), 0.01f),
                               Noise(0.06f, 0.6f, 0.45f, 23), 0.01f)},
        // A whoosh rising as the rocket leaves.
        {"rocket_launcher.wav", Mix(Noise(0.45f, 0.08f, 0.6f, 31, 0.04f), Tone(0.4f, 180, 420, Voice::Triangle, 0.3f, 0.03f))},
        // A deep boom with rumble.
        {"explosion.wav", Mix(Noise(0.9f, 0.04f, 0.95f, 41), Tone(0.7f, 90, 35, Voice::Sine, 0.6f))},
        // Hurt: a low thud and a sour tone.
        {"hit_you.wav", Mix(Tone(0.22f, 220, 140, Voice::Square, 0.45f), Noise(0.1f, 0.2f, 0.5f, 51))},
        // Someone else hit: a short, higher tick.
        {"hit_other.wav", Mix(Tone(0.1f, 660, 520, Voice::Triangle, 0.35f), Noise(0.05f, 0.4f, 0.3f, 61))},
        // Your death: a falling three-note phrase.
        {"death.wav", Then(Then(Tone(0.25f, 392, 392, Voice::Triangle, 0.5f), Tone(0.25f, 311, 311, Voice::Triangle, 0.5f)),
                           Tone(0.6f, 262, 196, Voice::Triangle, 0.5f))},
        // A door: a creak and a knock.
        {"door.wav", Then(Tone(0.3f, 300, 520, Voice::Square, 0.35f, 0.05f), Noise(0.12f, 0.3f, 0.9f, 81), 0.02f)},
        // A chat line: a soft two-note chime.
        {"chat.wav", Then(Tone(0.09f, 880, 880, Voice::Sine, 0.3f), Tone(0.14f, 1175, 1175, Voice::Sine, 0.3f))},
        // A talk opens: a rising three-note chime.
        {"talk.wav", Then(Then(Tone(0.1f, 523, 523, Voice::Sine, 0.35f), Tone(0.1f, 659, 659, Voice::Sine, 0.35f)),
                          Tone(0.2f, 784, 784, Voice::Sine, 0.35f))},
    };
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorva_sounds DATA_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "sounds";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "zorva_sounds: cannot make %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    for (const Effect& effect : Effects()) {
        const std::vector<uint8_t> bytes = Encode_Wave(effect.samples);
        const std::filesystem::path path = folder / effect.file;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "zorva_sounds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
