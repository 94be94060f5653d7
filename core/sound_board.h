#pragma once
// The game's sound effects through SDL_mixer: each effect a file of "sounds/" (made by the sound
// tool), played louder the nearer to the local player it happens. Without an audio device the
// game goes on silent, and says so once on standard error (the log stays the game's own). The
// mute key's choice lasts for the run; nothing is written.
#include "game/weapon_rules.h"

#include <array>
#include <cstdint>
#include <string>

enum class Sound_Effect {
    Gun,             // a shot of each weapon, by weapon kind: 0, 1, 2
    Burst_Gun,
    Rocket_Launcher,
    Explosion,       // a rocket's
    Hit_You,
    Hit_Other,
    Death,           // yours
    Door,            // you change map
    Chat,            // a chat line arrives
    Talk,            // a talk opens
};
constexpr int SOUND_EFFECTS = 10;

// The shot of a weapon kind (0, 1, 2).
constexpr Sound_Effect Shot_Sound(uint8_t kind)
{
    return Sound_Effect(int(Sound_Effect::Gun) + (kind < WEAPON_KINDS ? kind : 0));
}

// The file of an effect, relative to the working directory ("sounds/gun.wav").
std::string Sound_File(Sound_Effect effect);

// 1 up to 200 pixels away, falling evenly to 0 at 1000 pixels.
float Loudness_At(float distance);

struct Mix_Chunk;
struct Mixer_Library;

class Sound_Board {
public:
    // Loads SDL_mixer, opens the audio device and loads every effect. Safe to call again.
    void Open();
    // Frees the effects and closes the device.
    void Close();

    // At loudness 0..1 (0 plays nothing); nothing while muted or silent.
    void Play(Sound_Effect effect, float loudness = 1.0f);
    // At the loudness of its distance from the local player (full without one).
    void Play_At(Sound_Effect effect, float map_x, float map_y);
    // The effect's last start is still playing.
    bool Playing(Sound_Effect effect) const;

    bool Muted() const { return muted; }
    // For the rest of the run; muting stops what is playing.
    void Set_Muted(bool on);
    // No audio device: nothing is ever played.
    bool Silent() const { return !open; }

private:
    const Mixer_Library* mixer = nullptr; // loaded by the first Open
    bool open = false;
    bool told_silent = false;
    bool muted = false;
    std::array<Mix_Chunk*, SOUND_EFFECTS> chunks{};
    std::array<int, SOUND_EFFECTS> channels{}; // of each effect's last start; -1 for none
};

extern Sound_Board The_Sound_Board;
