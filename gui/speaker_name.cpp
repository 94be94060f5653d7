#include "gui/speaker_name.h"

#include "net/network.h"

namespace {
Speaker_Name_Lookup current_lookup = nullptr;
}

std::string Speaker_Name(uint8_t id)
{
    // The game's own names: the local player's and those of the players the Network knows (an
    // unknown id is the Network's fatal report).
    return current_lookup != nullptr ? current_lookup(id) : The_Network->Get_Characters_Name(id);
}

void Set_Speaker_Name_Lookup(Speaker_Name_Lookup lookup)
{
    current_lookup = lookup;
}
