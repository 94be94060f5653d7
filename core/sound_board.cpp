/*
 * Plays each effect from a chunk loaded once by Open, at a loudness worked out from the distance
 * to the local player. Play_At turns a map position into a loudness and hands it to Play, which
 * starts the chunk on a free channel and notes that channel for Playing. Until Open has succeeded,
 * the calls that would reach the mixer return early, so a missing device leaves the game silent.
 */
#include "core/sound_board.h"

#include "core/mixer_library.h"
#include "entities/player.h"

#include <SDL/SDL.h>

#include <cmath>
#include <iostream>

Sound_Board The_Sound_Board;

namespace {
constexpr float FULL_UP_TO = 200, SILENT_FROM = 1000;
}

std::string Sound_File(Sound_Effect effect)
{
    static const char* const names[SOUND_EFFECTS] = {"gun",     "burst_gun", "rocket_launcher", "explosion", "hit_you",
                                                     "hit_other", "death",   "door",            "chat",      "talk"};
    return std::string("sounds/") + names[int(effect)] + ".wav";
}

float Loudness_At(float distance)
{
    // Negated so that a NaN distance also counts as near and gives full loudness.
    if (!(distance > FULL_UP_TO))
        return 1.0f;
    if (distance >= SILENT_FROM)
        return 0.0f;
    // At 600 pixels: 1 - 400 / 800 = 0.5.
    return 1.0f - (distance - FULL_UP_TO) / (SILENT_FROM - FULL_UP_TO);
}

void Sound_Board::Open()
{
    if (open)
        return;
    // 0 is a real channel number, so the array's zeroes cannot stand for no channel.
    channels.fill(-1);
    std::string problem;
    mixer = Load_Mixer_Library(problem);
    if (mixer == nullptr || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || mixer->Open_Audio(22050, AUDIO_S16SYS, 2, 512) != 0) {
        if (!told_silent)
            std::cerr << "No audio device, so the game runs without sound: "
                      << (mixer == nullptr ? problem : SDL_GetError()) << std::endl;
        told_silent = true;
        return;
    }
    open = true;
    mixer->Allocate_Channels(16);
    for (int i = 0; i < SOUND_EFFECTS; ++i) {
        const std::string file = Sound_File(Sound_Effect(i));
        chunks[i] = mixer->Load_WAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1);
        if (chunks[i] == nullptr)
            std::cerr << file << ": sound not loaded: " << SDL_GetError() << std::endl;
    }
}

void Sound_Board::Close()
{
    if (!open)
        return;
    // Playback stops before the chunks it reads are freed.
    mixer->Halt_Channel(-1);
    for (Mix_Chunk*& chunk : chunks) {
        if (chunk != nullptr)
            mixer->Free_Chunk(chunk);
        chunk = nullptr;
    }
    mixer->Close_Audio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open = false;
}

void Sound_Board::Play(Sound_Effect effect, float loudness)
{
    Mix_Chunk* chunk = chunks[int(effect)];
    if (!open || muted || chunk == nullptr || !(loudness > 0))
        return;
    const int channel = mixer->Play_Channel_Timed(-1, chunk, 0, -1);
    if (channel < 0)
        return; // every channel busy: this one goes unheard
    // A channel keeps the volume of its previous sound, so every start sets it anew; 0.5 becomes
    // 64 of 128.
    mixer->Volume(channel, int(std::lround(std::min(loudness, 1.0f) * MIX_MAX_VOLUME)));
    channels[int(effect)] = channel;
}

void Sound_Board::Play_At(Sound_Effect effect, float map_x, float map_y)
{
    if (!open || muted)
        return; // nothing would be heard: no distance to work out
    if (The_Player == nullptr) {
        Play(effect);
        return;
    }
    const float dx = map_x - (The_Player->x + The_Player->width * 0.5f);
    const float dy = map_y - (The_Player->y + The_Player->height * 0.5f);
    Play(effect, Loudness_At(std::sqrt(dx * dx + dy * dy)));
}

bool Sound_Board::Playing(Sound_Effect effect) const
{
    const int channel = channels[int(effect)];
    // Channels are reused, so a busy one counts only while it still holds this effect's chunk.
    return open && channel >= 0 && mixer->Playing(channel) != 0 && mixer->Get_Chunk(channel) == chunks[int(effect)];
}

void Sound_Board::Set_Muted(bool on)
{
    muted = on;
    if (open && on)
        mixer->Halt_Channel(-1);
}
