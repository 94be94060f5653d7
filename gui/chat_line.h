#pragma once
// One line of the chat window's history, in its own colour.
#include <string>

struct Chat_Line {
    std::string text; // at most 49 characters
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
};
