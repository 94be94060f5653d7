#include "core/mixer_library.h"

#include <dlfcn.h>

namespace {
constexpr const char* MIXER_FILE = "libSDL_mixer-1.2.so.0";

struct Loaded {
    Mixer_Library calls;
    bool complete = false;
    std::string problem;
};

template <typename Call> bool Find(void* library, const char* name, Call& call, std::string& problem)
{
    call = reinterpret_cast<Call>(dlsym(library, name));
    if (call == nullptr)
        problem = std::string(MIXER_FILE) + " has no " + name;
    return call != nullptr;
}

Loaded Load()
{
    Loaded loaded;
    // Local: its symbols stay out of the program's scope, which every later look-up walks.
    void* library = dlopen(MIXER_FILE, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        loaded.problem = reason != nullptr ? reason : std::string("cannot load ") + MIXER_FILE;
        return loaded;
    }
    Mixer_Library& c = loaded.calls;
    std::string& p = loaded.problem;
    loaded.complete = Find(library, "Mix_OpenAudio", c.Open_Audio, p) &&
                      Find(library, "Mix_AllocateChannels", c.Allocate_Channels, p) &&
                      Find(library, "Mix_LoadWAV_RW", c.Load_WAV_RW, p) &&
                      Find(library, "Mix_PlayChannelTimed", c.Play_Channel_Timed, p) &&
                      Find(library, "Mix_Volume", c.Volume, p) && Find(library, "Mix_Playing", c.Playing, p) &&
                      Find(library, "Mix_GetChunk", c.Get_Chunk, p) &&
                      Find(library, "Mix_HaltChannel", c.Halt_Channel, p) &&
                      Find(library, "Mix_FreeChunk", c.Free_Chunk, p) && Find(library, "Mix_CloseAudio", c.Close_Audio, p);
    return loaded; // the library stays loaded for the run, as a linked one would
}
}

const Mixer_Library* Load_Mixer_Library(std::string& problem)
{
    static const Loaded loaded = Load();
    problem = loaded.problem;
    return loaded.complete ? &loaded.calls : nullptr;
}
