#pragma once
// The chat types of a chat line, as the server sends them and the client shows them.
#include <cstdint>

enum Chat_Type : uint8_t {
    CHAT_SAID = 0,        // over the speaker's head
    CHAT_NOTICE = 1,      // from the server, yellow
    CHAT_INFORMATION = 2, // from the server, light blue
    CHAT_WHISPER = 3,
    CHAT_SHOUT = 4,
};

// The types a line of which names its speaker (said, whispered, shouted).
constexpr bool Chat_Type_Has_Speaker(uint8_t type)
{
    return type == CHAT_SAID || type == CHAT_WHISPER || type == CHAT_SHOUT;
}

// A type of the list above; the reader of a line of any other type stops there.
constexpr bool Chat_Type_Is_Known(uint8_t type)
{
    return type <= CHAT_SHOUT;
}
