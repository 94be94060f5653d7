#include "gui/speaker_name.h"

#include "core/log.h"
#include "core/strings.h"

namespace {
// Until the character registry is in, no id has a name.
std::string Registry_Name(uint8_t id)
{
    Report("NO CHARACTER NAME FOR CHAT SENDER " + Int_To_String(id), REPORT_FATAL);
    return {};
}

Speaker_Name_Lookup current_lookup = nullptr;
}

std::string Speaker_Name(uint8_t id)
{
    return current_lookup != nullptr ? current_lookup(id) : Registry_Name(id);
}

void Set_Speaker_Name_Lookup(Speaker_Name_Lookup lookup)
{
    current_lookup = lookup;
}
