/*
 * Asks all of a line's shares for room before taking from any, so a refused line takes from none.
 */
#include "server/world/warning_limit.h"

std::optional<std::string> Warning_Limit::Admit(const std::string& text, uint32_t now_ms, Log_Share* also)
{
    // A share given as both account and also counts once.
    Log_Share* const shares[] = {address.get(), account.get(), also == account.get() ? nullptr : also};
    bool room = true;
    for (Log_Share* share : shares)
        if (share && !share->Has_Room(now_ms)) {
            share->Hold(now_ms);
            room = false;
        }
    if (!room)
        return std::nullopt;
    for (Log_Share* share : shares)
        if (share)
            share->Take();
    return text;
}
