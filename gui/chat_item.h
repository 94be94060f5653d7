#pragma once
// One piece of a chat text shown over its speaker's head until it is 5000 ms old.
#include <cstdint>
#include <string>

struct Chat_Item {
    uint8_t owner = 0;  // the speaker's character id (the key it is filed under)
    uint32_t time = 0;  // clock value when the chat message arrived
    std::string text;   // at most 20 characters
};
