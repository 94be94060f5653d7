#pragma once
// SDL_mixer, loaded when the sound device is opened rather than with the program: it brings some
// thirty libraries (every codec it can play), and the main menu, which plays nothing, would wait
// for them all to be mapped and bound. Only the calls the sound board makes are looked up.
#include <SDL/SDL_mixer.h>

#include <string>

struct Mixer_Library {
    decltype(&Mix_OpenAudio) Open_Audio = nullptr;
    decltype(&Mix_AllocateChannels) Allocate_Channels = nullptr;
    decltype(&Mix_LoadWAV_RW) Load_WAV_RW = nullptr;
    decltype(&Mix_PlayChannelTimed) Play_Channel_Timed = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_GetChunk) Get_Chunk = nullptr;
    decltype(&Mix_HaltChannel) Halt_Channel = nullptr;
    decltype(&Mix_FreeChunk) Free_Chunk = nullptr;
    decltype(&Mix_CloseAudio) Close_Audio = nullptr;
};

// The library with every call found, loaded on the first call and kept for the run; nullptr when
// it cannot be loaded or lacks a call, and then problem says what failed.
const Mixer_Library* Load_Mixer_Library(std::string& problem);
