#include "core/mixer_library.h"

#include "core/loaded_library.h"

namespace {
struct Loaded {
    Mixer_Library calls;
    bool complete = false;
    std::string problem;
};

Loaded Load()
{
    Loaded loaded;
    Mixer_Library& c = loaded.calls;
    Loaded_Library library("libSDL_mixer-1.2.so.0");
    library.Find("Mix_OpenAudio", c.Open_Audio)
        .Find("Mix_AllocateChannels", c.Allocate_Channels)
        .Find("Mix_LoadWAV_RW", c.Load_WAV_RW)
        .Find("Mix_PlayChannelTimed", c.Play_Channel_Timed)
        .Find("Mix_Volume", c.Volume)
        .Find("Mix_Playing", c.Playing)
        .Find("Mix_GetChunk", c.Get_Chunk)
        .Find("Mix_HaltChannel", c.Halt_Channel)
        .Find("Mix_FreeChunk", c.Free_Chunk)
        .Find("Mix_CloseAudio", c.Close_Audio);
    loaded.complete = library.Complete();
    loaded.problem = library.problem;
    return loaded;
}
}

const Mixer_Library* Load_Mixer_Library(std::string& problem)
{
    static const Loaded loaded = Load();
    problem = loaded.problem;
    return loaded.complete ? &loaded.calls : nullptr;
}
