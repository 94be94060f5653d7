/*
 * Fills the table of SDL_mixer calls from the shared library and hands out that same table on each
 * call.
 */
#include "core/mixer_library.h"

#include "core/loaded_library.h"

const Mixer_Library* Load_Mixer_Library(std::string& problem)
{
    // Built on the first call only, so a failure is kept too: later calls give nullptr and the
    // same problem without trying again.
    static const Library_Calls<Mixer_Library> loaded("libSDL_mixer-1.2.so.0", [](Loaded_Library& library,
                                                                                 Mixer_Library& c) {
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
    });
    return loaded.Get(problem);
}
